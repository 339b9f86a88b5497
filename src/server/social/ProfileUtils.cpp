#include "server/social/ProfileUtils.h"

#include <vector>

std::string ProfileUtils::GetProfileName(const std::string& fullName) {
    if (fullName.empty())
        return fullName;
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        const size_t blank = fullName.find(' ', start);
        pieces.push_back(fullName.substr(start, blank - start));
        if (blank == std::string::npos)
            break;
        start = blank + 1;
    }
    // The initial is the first byte; a name whose second word starts with a letter of several bytes keeps it whole.
    if (pieces.size() >= 2 && pieces[1].size() >= 2) {
        size_t initial = 1;
        while (initial < pieces[1].size() && (static_cast<unsigned char>(pieces[1][initial]) & 0xC0) == 0x80)
            initial++;
        if (initial < pieces[1].size())
            return pieces[0] + " " + pieces[1].substr(0, initial);
    }
    return pieces[0];
}
