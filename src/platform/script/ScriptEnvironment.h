#pragma once

#include "platform/base/Object.h"

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

struct lua_State;

namespace script {

// A script error, with the script's traceback in its text.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Whether any script has filled a method's slot. Game code that takes a short way past calls to slotted methods takes
// it only while none is filled, so that a patch of any of them still takes effect.
bool AnySlotFilled();

// One Lua state with the game's classes in reach. Scripts get the language's own libraries without files, processes,
// native modules or precompiled chunks; modules come only from the loaders added here. Slots that its scripts filled
// are emptied when it goes.
//
// What scripts see, in the global table `game`:
//   game.hook(class, method, function)   fills a method's slot ("new" names the constructor)
//   game.unhook(class, method)           empties it
//   game.original(class, method)         the method's own body, for use inside a patch
//   game.base(class, method)             the base class's version of an override
//   game.ClassName                       the class: static methods, enumerations nested in it by their full name
//   game.ClassName.new(...)              an object of the class from a declared constructor (not a component)
//   game.enum(name)                      an enumeration's members by name
//   game.log(text)                       a line in the game's log
// Objects carry their methods (`object:Method(...)`) and fields (`object.field`, `object.field = value`).
class Environment : public Object {
public:
    // Finds a module's text by name; the name may be rewritten.
    using Loader = std::function<std::optional<std::string>(std::string& module)>;

    Environment();
    ~Environment() override;

    void AddLoader(Loader loader);
    // Runs a chunk of source text. Throws ScriptError, traceback included, when it fails.
    void DoString(const std::string& chunk, const std::string& chunkName);

    lua_State* State() const { return state; }

private:
    static int Require(lua_State* state);

    lua_State* state = nullptr;
    std::vector<Loader> loaders;
};

} // namespace script
