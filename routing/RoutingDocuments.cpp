// File names and parsing of routing answer pairs.
#include "routing/RoutingDocuments.h"

#include "weatherdl/WeatherDLFiles.h"
#include "xmlbinding/SWRoutingAcceptor.h"

#include <QFileInfo>

#include <algorithm>

// Derives the file names of an answer pair and turns each document's text into an object tree. The
// two readers load a file and hand its text to the matching parse function, and both parse
// functions share one template that owns the parser's context. Failure comes back as a null
// pointer with the reason in the caller's error string, which a successful parse leaves as it was.
QString ChangeExtension(const QString& path, const char* extension)
{
    const int slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    // A dot inside a folder name does not count: in "a.b/file" the dot is at 1 and the slash at 3,
    // so the extension is added, giving "a.b/file.prc".
    return (dot > slash ? path.left(dot) : path) + QString::fromLatin1(extension);
}

std::string PathText(const QString& path)
{
    return path.toLocal8Bit().toStdString();
}

namespace {

template <typename T, typename Parse>
std::unique_ptr<T> ParseText(const std::string& text, std::string& error, Parse parse)
{
    xmlBStringContext context;
    context.reset();
    context.appendText(text.c_str());
    std::unique_ptr<T> root(parse(context));
    // The parser's message belongs to the local context, so it is copied out before that goes
    // away.
    if (!root)
        error = context.errorText();
    return root;
}

} // namespace

std::unique_ptr<SWRouting::Response> ParseResponseText(const std::string& text, std::string& error)
{
    return ParseText<SWRouting::Response>(text, error, [](xmlBContext& c) {
        return SWRouting::SWRoutingAcceptor_::instance().parseResponse(c);
    });
}

std::unique_ptr<SWRouting::Request> ParseRequestText(const std::string& text, std::string& error)
{
    return ParseText<SWRouting::Request>(text, error, [](xmlBContext& c) {
        return SWRouting::SWRoutingAcceptor_::instance().parseRequest(c);
    });
}

std::unique_ptr<SWRouting::Response> ReadResponseFile(const QString& answerPath, std::string& error)
{
    if (!QFileInfo(answerPath).isFile()) {
        error = "Could not find file " + PathText(answerPath);
        return nullptr;
    }
    std::string text;
    if (!LoadTextFile(answerPath, text))
        text.clear();
    // Collected apart from error, so the final message can name the document before the parser's
    // words.
    std::string parserError;
    std::unique_ptr<SWRouting::Response> response = ParseResponseText(text, parserError);
    if (!response)
        error = "XML parser failed to accept response file. " + parserError;
    return response;
}

std::unique_ptr<SWRouting::Request> ReadRequestFile(const QString& answerPath, std::string& error)
{
    const QString requestPath = ChangeExtension(answerPath, ".prc");
    if (!QFileInfo(requestPath).isFile()) {
        error = "Could not find request file " + PathText(requestPath);
        return nullptr;
    }
    std::string text;
    // Unlike an answer, a request that cannot be read stops here and does not reach the parser.
    if (!LoadTextFile(requestPath, text)) {
        error = "Error while loading request file " + PathText(answerPath);
        return nullptr;
    }
    std::string parserError;
    std::unique_ptr<SWRouting::Request> request = ParseRequestText(text, parserError);
    if (!request)
        error = "XML parser failed to accept request file. " + parserError;
    return request;
}

std::string FailedStatusText(const SWRouting::Response& response)
{
    // An empty message counts as none: status 5 then gives a text ending in "(status 5).".
    if (response.errorMessage && !response.errorMessage->empty())
        return *response.errorMessage;
    return "The routing service did not complete the calculation (status " + std::to_string(response.status) +
           ").";
}
