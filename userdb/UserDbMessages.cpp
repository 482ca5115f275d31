// Where the user-object layer's messages go.
#include "userdb/UserDbMessages.h"

#include <cstdio>

namespace {
// The sink is created at the first call, so it can be set or used even while other static objects
// are still being initialised.
UserDbMessageSink& Sink()
{
    static UserDbMessageSink sink;
    return sink;
}
UserDbNoticeSink& NoticeSink()
{
    static UserDbNoticeSink sink;
    return sink;
}
} // namespace

void SetUserDbMessageSink(UserDbMessageSink sink)
{
    Sink() = std::move(sink);
}

void ShowUserDbMessage(const char* caption, int number, int type, const char* section)
{
    // An unset sink tests false, and calling it would throw; the message then goes to stderr,
    // without its type and section.
    if (Sink()) {
        Sink()(caption, number, type, section ? section : caption);
        return;
    }
    std::fprintf(stderr, "<UserDb> %s (%d)\n", caption, number);
}

void SetUserDbNoticeSink(UserDbNoticeSink sink)
{
    NoticeSink() = std::move(sink);
}

void ShowUserDbNotice(const std::string& text)
{
    if (NoticeSink()) {
        NoticeSink()(text);
        return;
    }
    std::fprintf(stderr, "<UserDb> %s\n", text.c_str());
}
