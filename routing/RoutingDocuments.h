// What the routing manager's two readers of answer pairs share: file names of a pair, the parsing of one
// document text and the text of a calculation that did not succeed.
#pragma once

#include <QString>

#include <memory>
#include <string>

namespace SWRouting {
class Request;
class Response;
} // namespace SWRouting

constexpr int kCalculationCompleted = 3; // status CompletedWithSuccess

// The path with its extension (after the last dot of the file name) replaced; added when it has none.
QString ChangeExtension(const QString& path, const char* extension);
// A path in the 8-bit form of the error texts.
std::string PathText(const QString& path);
// The document parsed from its text; null with the parser's message in error.
std::unique_ptr<SWRouting::Response> ParseResponseText(const std::string& text, std::string& error);
std::unique_ptr<SWRouting::Request> ParseRequestText(const std::string& text, std::string& error);
// The answer file (".rsp") read and parsed; null with the reason in error. A file that cannot be read is
// parsed as empty text, so the parser's refusal is the reason given.
std::unique_ptr<SWRouting::Response> ReadResponseFile(const QString& answerPath, std::string& error);
// The request of an answer: the ".prc" beside the answer file; null with the reason in error.
std::unique_ptr<SWRouting::Request> ReadRequestFile(const QString& answerPath, std::string& error);
// The service's own message of a failed calculation, else a text naming the status.
std::string FailedStatusText(const SWRouting::Response& response);
