/*
 * Turns runtime type information into readable class names; ShortTypeName shortens what TypeName
 * returns.
 */
#include "platform/base/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

std::string TypeName(const std::type_info& type) {
    const std::unique_ptr<char, decltype(&std::free)> readable(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr), &std::free);
    std::string name = readable ? readable.get() : type.name();
    if (name.ends_with('*'))
        name.pop_back();
    return name;
}

std::string ShortTypeName(const std::type_info& type) {
    std::string name = TypeName(type);
    // Template arguments are cut first, since rfind would otherwise stop at a "::" inside them:
    // a::B<c::D> becomes a::B, then B.
    name = name.substr(0, name.find('<'));
    const size_t scope = name.rfind("::");
    return scope == std::string::npos ? name : name.substr(scope + 2);
}
