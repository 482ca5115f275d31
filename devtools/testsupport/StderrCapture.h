// What the code under test writes to stderr while the object lives.
#pragma once

#include <cstdio>
#include <string>

#include <unistd.h>

namespace testsupport {

class StderrCapture {
public:
    StderrCapture()
    {
        // Anything still buffered must reach the old target before the descriptor is switched, or
        // it would land in the capture.
        std::fflush(stderr);
        file_ = std::tmpfile();
        saved_ = dup(fileno(stderr));
        if (file_)
            dup2(fileno(file_), fileno(stderr));
    }
    ~StderrCapture()
    {
        Stop();
        if (file_)
            std::fclose(file_);
    }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // Ends the capture and gives what was written.
    std::string Text()
    {
        Stop();
        std::string text;
        if (!file_)
            return text;
        // The descriptor made by dup2 shares this file's offset, which the captured writes have
        // moved to the end.
        std::rewind(file_);
        char buffer[4096];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file_)) > 0;)
            text.append(buffer, got);
        return text;
    }

private:
    void Stop()
    {
        // A value of -1 means stderr is already restored, so the destructor's call after Text()
        // does nothing.
        if (saved_ < 0)
            return;
        // Flushed while the descriptor still points at the capture file.
        std::fflush(stderr);
        dup2(saved_, fileno(stderr));
        close(saved_);
        saved_ = -1;
    }

    std::FILE* file_ = nullptr;
    int saved_ = -1;
};

} // namespace testsupport
