#pragma once

#include <string>

class ProfileUtils {
public:
    // The first name and the initial of the second, as in "Anna M"; the first name alone when the second is shorter
    // than two letters or missing.
    static std::string GetProfileName(const std::string& fullName);
};
