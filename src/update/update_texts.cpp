// Formatting of the version check's texts.
#include "update/update_texts.h"


std::string UpdateAvailableText(const VersionNumber& v) {
    return FormatText("An updated version (%d.%d.%d.%d) of \"Corvinel\" is now available.\n\nWould you like to download?",
                      v.major, v.minor, v.build, v.revision);
}

std::string UpToDateText(const VersionNumber& v) {
    return FormatText("You are using the lastest version (%d.%d.%d.%d) of the application.", v.major, v.minor,
                      v.build, v.revision);
}

std::string CheckFailedText(const std::string& host, const std::string& statusText, int statusCode) {
    // An empty statusText, which ParseVersionReply leaves for a status code other than 200, gives
    // way to a sentence built from the code: 404 becomes "The server answered with status 404."
    // Otherwise statusText is used and the code does not appear.
    std::string reason = statusText.empty() ? FormatText("The server answered with status %d.", statusCode) : statusText;
    return "The latest version could not be read from " + host + ".\n\n" + reason;
}
