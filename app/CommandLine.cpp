#include "app/CommandLine.h"

#include <cstring>

namespace kvoro {

namespace {

bool isPasswordArgument(const char* argument)
{
    return argument && (argument[0] == 'P' || argument[0] == 'p');
}

} // namespace

QStringList loginArguments(const QStringList& commandLine)
{
    QStringList arguments = commandLine;
    if (qEnvironmentVariableIsSet(kPasswordVariable)) {
        arguments.append(QLatin1Char('P') + qEnvironmentVariable(kPasswordVariable));
        qunsetenv(kPasswordVariable);
    }
    return arguments;
}

void hidePasswordArguments(int argc, char** argv)
{
    // On Linux the process list reads the arguments from this very memory; the
    // terminating zeros stay, so the list still parses.
    for (int i = 1; i < argc; ++i) {
        if (isPasswordArgument(argv[i]))
            std::memset(argv[i] + 1, 0, std::strlen(argv[i] + 1));
    }
}

} // namespace kvoro
