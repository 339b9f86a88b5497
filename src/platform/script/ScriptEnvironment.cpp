/*
 * Connects Lua scripts with the classes and enumerations in Registry. Environment owns an
 * interpreter with reduced libraries and a global table, game, that looks names up in the
 * registry. A script's call runs through Guarded into CallMethod, which picks an overload and lets
 * it work on a Stack; C++ exceptions come back to Guarded and go on as script errors. The game
 * calls into scripts through Stack::Call, which logs errors instead of throwing. Script functions
 * held by Slot or ScriptFunction are registry references, so they must not be used once their
 * environment has closed.
 */
#include "platform/script/ScriptEnvironment.h"

#include "platform/base/Log.h"
#include "platform/script/ScriptValues.h"

#include <fmt/format.h>
#include <lua.hpp>

#include <cstring>

namespace script {

namespace {

constexpr const char* objectMeta = "dovecroft.object";
constexpr const char* functionMeta = "dovecroft.function";
constexpr const char* classMeta = "dovecroft.class";
constexpr const char* nativeMeta = "dovecroft.native";

// What an object userdata holds.
struct Boxed {
    const ScriptClass* type;
    void* pointer;
    Lifetime lifetime;
    // Tells a box that was given no lifetime, which is not checked, from one whose lifetime has
    // ended.
    bool followsLifetime;
    std::shared_ptr<void> keep;
};

// Lua copies the main thread's extra space into each new coroutine, so this works from a
// coroutine's state too.
Environment& EnvironmentOf(lua_State* state) {
    return **static_cast<Environment**>(lua_getextraspace(state));
}

// Runs a bridge function; a C++ exception becomes a script error once the frames that threw have unwound.
template <int (*Function)(lua_State*)>
int Guarded(lua_State* state) {
    std::string message;
    try {
        return Function(state);
    } catch (const std::exception& error) {
        message = error.what();
    }
    lua_pushstring(state, message.c_str());
    return lua_error(state);
}

// Runs as the message handler, before the stack unwinds, so the failed calls are still there to
// list. Level 1 leaves out this function itself. An error value that is no string is turned into
// text first.
int Traceback(lua_State* state) {
    const char* message = lua_tostring(state, 1);
    luaL_traceback(state, state, message ? message : luaL_tolstring(state, 1, nullptr), 1);
    return 1;
}

Boxed* BoxAt(lua_State* state, int index) {
    return static_cast<Boxed*>(luaL_testudata(state, index, objectMeta));
}

// The entry for the call: the overload that takes as many arguments as were given, else the first.
const ScriptMethod& Choose(const std::vector<ScriptMethod>& overloads, int given) {
    // An instance method counts its object as an argument: with two parameters it matches 3 given,
    // while a static method or constructor with two matches 2. Overloads with equal counts cannot
    // be told apart, and the earlier one wins. The list must not be empty.
    for (const ScriptMethod& method : overloads)
        if (method.parameterCount + (method.isStatic || method.isConstructor ? 0 : 1) == given)
            return method;
    return overloads.front();
}

int CallMethod(lua_State* state) {
    const auto* overloads = static_cast<const std::vector<ScriptMethod>*>(lua_touserdata(state, lua_upvalueindex(1)));
    const bool original = lua_toboolean(state, lua_upvalueindex(2));
    const ScriptMethod& method = Choose(*overloads, lua_gettop(state));
    Stack stack(state);
    // Matters when Choose fell back to the first overload: too few arguments are refused here,
    // surplus ones let through.
    CheckArguments(stack, method.parameterCount + (method.isStatic || method.isConstructor ? 0 : 1), method.name);
    return original ? method.callOriginal(stack) : method.callWrapped(stack);
}

// The closure holds the address of the overload list, not a copy, so the list must stay in place
// while a script may keep the closure. The registry owns its classes by pointer, so adding others
// does not move them.
void PushMethods(lua_State* state, const std::vector<ScriptMethod>& overloads, bool original) {
    lua_pushlightuserdata(state, const_cast<std::vector<ScriptMethod>*>(&overloads));
    lua_pushboolean(state, original);
    lua_pushcclosure(state, Guarded<CallMethod>, 2);
}

// Looks from the object's own class towards its bases, so a derived member hides a base's; within
// one class, methods come before fields. The pointer is converted at each step, because a base
// part may lie at another address than the whole object. An unknown key gives nil.
int ObjectIndex(lua_State* state) {
    Boxed* box = BoxAt(state, 1);
    const char* key = luaL_checkstring(state, 2);
    Stack stack(state);
    void* pointer = stack.ToObject(1, *box->type, false);
    for (const ScriptClass* type = box->type; type; type = type->base) {
        if (auto method = type->methods.find(key);
            method != type->methods.end() && !method->second.front().isConstructor) {
            PushMethods(state, method->second, false);
            return 1;
        }
        if (auto field = type->fields.find(key); field != type->fields.end()) {
            field->second.get(stack, pointer);
            return 1;
        }
        if (!type->toBase)
            break;
        pointer = type->toBase(pointer);
    }
    lua_pushnil(state);
    return 1;
}

// Follows the same path as ObjectIndex, for fields only. An unknown key is an error here, so a
// misspelt assignment does not pass silently.
int ObjectNewIndex(lua_State* state) {
    Boxed* box = BoxAt(state, 1);
    const char* key = luaL_checkstring(state, 2);
    Stack stack(state);
    void* pointer = stack.ToObject(1, *box->type, false);
    for (const ScriptClass* type = box->type; type; type = type->base) {
        if (auto field = type->fields.find(key); field != type->fields.end()) {
            if (!field->second.set)
                stack.Fail(fmt::format("{}.{} cannot be assigned", type->name, key));
            field->second.set(stack, pointer, 3);
            return 0;
        }
        if (!type->toBase)
            break;
        pointer = type->toBase(pointer);
    }
    stack.Fail(fmt::format("{} has no field {}", box->type->name, key));
}

// Lua frees the memory but knows nothing of C++ destructors; this one lets go of keep, which may
// destroy the object if the box was its last owner.
int ObjectCollect(lua_State* state) {
    if (Boxed* box = BoxAt(state, 1))
        box->~Boxed();
    return 0;
}

int ObjectText(lua_State* state) {
    Boxed* box = BoxAt(state, 1);
    lua_pushfstring(state, "%s: %p", box->type->name.c_str(), box->pointer);
    return 1;
}

// Each PushObject makes a new box, so one object may have several; they are equal when their
// addresses are. As table keys they still differ, since Lua does not use __eq there.
int ObjectEquals(lua_State* state) {
    Boxed* left = BoxAt(state, 1);
    Boxed* right = BoxAt(state, 2);
    lua_pushboolean(state, left && right && left->pointer == right->pointer);
    return 1;
}

using Native = std::function<int(Stack&)>;

int NativeCall(lua_State* state) {
    auto* native = static_cast<Native*>(lua_touserdata(state, lua_upvalueindex(1)));
    Stack stack(state);
    return (*native)(stack);
}

int NativeCollect(lua_State* state) {
    static_cast<Native*>(lua_touserdata(state, 1))->~Native();
    return 0;
}

int FunctionCollect(lua_State* state) {
    static_cast<std::shared_ptr<ScriptFunction>*>(lua_touserdata(state, 1))->~shared_ptr();
    return 0;
}

const ScriptClass& CheckClass(lua_State* state, int index) {
    const char* name = luaL_checkstring(state, index);
    const ScriptClass* type = Registry::Instance().Find(name);
    if (!type)
        throw ScriptError(fmt::format("no class {}", name));
    return *type;
}

// Searches the class itself and not its bases: an inherited method has to be named with the class
// that registers it.
std::vector<ScriptMethod>& CheckMethods(lua_State* state, const ScriptClass& type, int index) {
    const char* name = luaL_checkstring(state, index);
    auto found = const_cast<ScriptClass&>(type).methods.find(name);
    if (found == type.methods.end())
        throw ScriptError(fmt::format("{} has no method {}", type.name, name));
    return found->second;
}

// How many slots hold a script function, in every environment.
int filledSlots = 0;

// A reference is a number in one interpreter's registry, so it is released only in the state that
// made it; in another, the same number could belong to something else.
void EmptySlot(lua_State* state, Slot& slot) {
    if (slot.IsFilled()) {
        --filledSlots;
        if (slot.state == state)
            luaL_unref(state, LUA_REGISTRYINDEX, slot.function);
    }
    slot = Slot{};
}

// Puts the function into the slot of every overload of the name. Each slot gets a reference of its
// own, so emptying one leaves the others valid. The main state is stored, as the calling coroutine
// may be collected long before the hook is removed.
int Hook(lua_State* state) {
    const ScriptClass& type = CheckClass(state, 1);
    std::vector<ScriptMethod>& overloads = CheckMethods(state, type, 2);
    luaL_checktype(state, 3, LUA_TFUNCTION);
    lua_State* main = EnvironmentOf(state).State();
    for (ScriptMethod& method : overloads) {
        if (!method.slot)
            throw ScriptError(fmt::format("{}.{} has no slot", type.name, method.name));
        // Releases an earlier hook first; otherwise its reference would stay in the registry and
        // filledSlots would count the slot twice.
        EmptySlot(main, *method.slot);
        lua_pushvalue(state, 3);
        lua_xmove(state, main, 1);
        method.slot->function = luaL_ref(main, LUA_REGISTRYINDEX);
        method.slot->state = main;
        ++filledSlots;
    }
    return 0;
}

int Unhook(lua_State* state) {
    const ScriptClass& type = CheckClass(state, 1);
    for (ScriptMethod& method : CheckMethods(state, type, 2))
        if (method.slot)
            EmptySlot(EnvironmentOf(state).State(), *method.slot);
    return 0;
}

int Original(lua_State* state) {
    const ScriptClass& type = CheckClass(state, 1);
    PushMethods(state, CheckMethods(state, type, 2), true);
    return 1;
}

// Starts above the named class, so its own version is passed over and the nearest base that has
// the method wins.
int Base(lua_State* state) {
    const ScriptClass& type = CheckClass(state, 1);
    const char* name = luaL_checkstring(state, 2);
    for (const ScriptClass* base = type.base; base; base = base->base)
        if (auto found = base->methods.find(name); found != base->methods.end()) {
            PushMethods(state, found->second, false);
            return 1;
        }
    throw ScriptError(fmt::format("no base class of {} has {}", type.name, name));
}

// Makes a new table each time, so a script that changes it does not change the registry.
void PushEnum(lua_State* state, const std::vector<std::pair<std::string, int64_t>>& members) {
    lua_createtable(state, 0, static_cast<int>(members.size()));
    for (const auto& [member, value] : members) {
        lua_pushinteger(state, value);
        lua_setfield(state, -2, member.c_str());
    }
}

int EnumByName(lua_State* state) {
    const char* name = luaL_checkstring(state, 1);
    const auto* members = Registry::Instance().FindEnum(name);
    if (!members)
        throw ScriptError(fmt::format("no enumeration {}", name));
    PushEnum(state, *members);
    return 1;
}

// Static methods are inherited, but a constructor is found only on the class asked for: a base's
// would make a base object. The first overload decides for the whole list. Other keys are tried as
// nested enumerations, so State on class Chest is looked up as "Chest::State".
int ClassIndex(lua_State* state) {
    const auto* type = static_cast<const ScriptClass*>(lua_touserdata(state, lua_upvalueindex(1)));
    const char* key = luaL_checkstring(state, 2);
    for (const ScriptClass* at = type; at; at = at->base)
        if (auto found = at->methods.find(key);
            found != at->methods.end() &&
            (found->second.front().isStatic || (found->second.front().isConstructor && at == type))) {
            PushMethods(state, found->second, false);
            return 1;
        }
    if (const auto* members = Registry::Instance().FindEnum(type->name + "::" + key)) {
        PushEnum(state, *members);
        return 1;
    }
    lua_pushnil(state);
    return 1;
}

// Called only for keys that the game table lacks, so its own functions win over classes of the
// same name. Each lookup makes a new class table; what a script stores in one is not seen through
// the next.
int GameIndex(lua_State* state) {
    const char* name = luaL_checkstring(state, 2);
    if (const ScriptClass* type = Registry::Instance().Find(name)) {
        lua_newtable(state);
        lua_createtable(state, 0, 1);
        lua_pushlightuserdata(state, const_cast<ScriptClass*>(type));
        lua_pushcclosure(state, Guarded<ClassIndex>, 1);
        lua_setfield(state, -2, "__index");
        lua_setmetatable(state, -2);
        return 1;
    }
    if (const auto* members = Registry::Instance().FindEnum(name)) {
        PushEnum(state, *members);
        return 1;
    }
    lua_pushnil(state);
    return 1;
}

int LogLine(lua_State* state) {
    Log::Info(luaL_tolstring(state, 1, nullptr));
    return 0;
}

// `load` for source text only: a precompiled chunk could break the interpreter's own checks.
int LoadText(lua_State* state) {
    size_t length = 0;
    const char* text = luaL_checklstring(state, 1, &length);
    const char* name = luaL_optstring(state, 2, "=(load)");
    if (luaL_loadbufferx(state, text, length, name, "t") != LUA_OK) {
        // Answers as Lua's own load does: nil is moved below the message, giving nil and then the
        // error text.
        lua_pushnil(state);
        lua_insert(state, -2);
        return 2;
    }
    // The fourth argument is the chunk's environment, which is the first upvalue of a loaded
    // chunk. lua_setupvalue pops the value only on success, so a failure has to pop it here. The
    // third argument, the mode, is ignored.
    if (!lua_isnoneornil(state, 4)) {
        lua_pushvalue(state, 4);
        if (!lua_setupvalue(state, -2, 1))
            lua_pop(state, 1);
    }
    return 1;
}

void RemoveFields(lua_State* state, const char* table, std::initializer_list<const char*> names) {
    lua_getglobal(state, table);
    for (const char* name : names) {
        lua_pushnil(state);
        lua_setfield(state, -2, name);
    }
    lua_pop(state, 1);
}

void OpenLibraries(lua_State* state) {
    // The io and debug libraries are left out of this list altogether.
    const luaL_Reg libraries[] = {{LUA_GNAME, luaopen_base},          {LUA_LOADLIBNAME, luaopen_package},
                                  {LUA_COLIBNAME, luaopen_coroutine}, {LUA_TABLIBNAME, luaopen_table},
                                  {LUA_STRLIBNAME, luaopen_string},   {LUA_MATHLIBNAME, luaopen_math},
                                  {LUA_UTF8LIBNAME, luaopen_utf8},    {LUA_OSLIBNAME, luaopen_os}};
    for (const luaL_Reg& library : libraries) {
        luaL_requiref(state, library.name, library.func, 1);
        lua_pop(state, 1);
    }
    // No files, processes or native code: what is left of os tells the time.
    RemoveFields(state, LUA_GNAME, {"dofile", "loadfile"});
    RemoveFields(state, LUA_OSLIBNAME, {"execute", "exit", "getenv", "remove", "rename", "tmpname", "setlocale"});
    RemoveFields(state, LUA_LOADLIBNAME, {"loadlib", "searchpath", "cpath", "path"});
    RemoveFields(state, LUA_STRLIBNAME, {"dump"});
    // Has to follow the opening of the base library, which sets its own load.
    lua_register(state, "load", LoadText);
}

void OpenGame(lua_State* state) {
    luaL_newmetatable(state, objectMeta);
    const luaL_Reg objectMethods[] = {{"__index", Guarded<ObjectIndex>},
                                      {"__newindex", Guarded<ObjectNewIndex>},
                                      {"__gc", ObjectCollect},
                                      {"__tostring", ObjectText},
                                      {"__eq", ObjectEquals},
                                      {nullptr, nullptr}};
    luaL_setfuncs(state, objectMethods, 0);
    lua_pop(state, 1);
    luaL_newmetatable(state, functionMeta);
    lua_pushcfunction(state, FunctionCollect);
    lua_setfield(state, -2, "__gc");
    lua_pop(state, 1);
    luaL_newmetatable(state, classMeta);
    lua_pop(state, 1);
    luaL_newmetatable(state, nativeMeta);
    lua_pushcfunction(state, NativeCollect);
    lua_setfield(state, -2, "__gc");
    lua_pop(state, 1);

    lua_newtable(state);
    const luaL_Reg functions[] = {
        {"hook", Guarded<Hook>}, {"unhook", Guarded<Unhook>},   {"original", Guarded<Original>},
        {"base", Guarded<Base>}, {"enum", Guarded<EnumByName>}, {"log", LogLine},
        {nullptr, nullptr}};
    luaL_setfuncs(state, functions, 0);
    lua_createtable(state, 0, 1);
    lua_pushcfunction(state, Guarded<GameIndex>);
    lua_setfield(state, -2, "__index");
    lua_setmetatable(state, -2);
    lua_setglobal(state, "game");
}

} // namespace

// The back pointer goes in first, as the bridge functions find their environment through it.
Environment::Environment() : state(luaL_newstate()) {
    *static_cast<Environment**>(lua_getextraspace(state)) = this;
    OpenLibraries(state);
    OpenGame(state);
    // Modules come from the loaders alone: the preloaded ones, then ours.
    lua_getglobal(state, LUA_LOADLIBNAME);
    lua_getfield(state, -1, "searchers");
    lua_rawgeti(state, -1, 1);
    // The new list holds the stock searcher for preloaded modules at 1 and Require at 2. The stock
    // file searchers are dropped with the old list; they would need the path fields removed in
    // OpenLibraries.
    lua_newtable(state);
    lua_insert(state, -2);
    lua_rawseti(state, -2, 1);
    lua_pushcfunction(state, Guarded<Require>);
    lua_rawseti(state, -2, 2);
    lua_setfield(state, -3, "searchers");
    lua_pop(state, 2);
}

bool AnySlotFilled() {
    return filledSlots > 0;
}

// The order matters. MarkDead comes first, because lua_close runs collectors that may destroy
// ScriptFunctions, and these must no longer touch the registry. Slots are emptied before the close
// so that none keeps a state that is gone; their references need no release, as the registry goes
// too.
Environment::~Environment() {
    MarkDead();
    for (Slot* slot : Registry::Instance().Slots())
        if (slot->state == state) {
            filledSlots -= slot->IsFilled() ? 1 : 0;
            *slot = Slot{};
        }
    lua_close(state);
}

void Environment::AddLoader(Loader loader) {
    loaders.push_back(std::move(loader));
}

// Serves as a searcher for Lua's require: it returns the compiled chunk and the module name, or a
// text saying why nothing was found. Loaders are asked in the order they were added, and each gets
// a fresh copy of the name.
int Environment::Require(lua_State* state) {
    const std::string name = luaL_checkstring(state, 1);
    for (const Loader& loader : EnvironmentOf(state).loaders) {
        std::string module = name;
        const std::optional<std::string> text = loader(module);
        if (!text)
            continue;
        // The "@" makes Lua show the name as a file name in messages. A module that does not
        // compile is an error at once; later loaders are not tried.
        if (luaL_loadbufferx(state, text->data(), text->size(), ("@" + module).c_str(), "t") != LUA_OK)
            return lua_error(state);
        lua_pushstring(state, module.c_str());
        return 2;
    }
    lua_pushfstring(state, "\n\tno module '%s' in the game's content", name.c_str());
    return 1;
}

// Errors in compiling and in running both end as ScriptError, but only the latter carry a
// traceback, since the handler works only inside lua_pcall. The message is copied before the stack
// is cut back, as the text belongs to a value on it.
void Environment::DoString(const std::string& chunk, const std::string& chunkName) {
    lua_pushcfunction(state, Traceback);
    const int handler = lua_gettop(state);
    int status = luaL_loadbufferx(state, chunk.data(), chunk.size(), chunkName.c_str(), "t");
    if (status == LUA_OK)
        status = lua_pcall(state, 0, 0, handler);
    if (status != LUA_OK) {
        std::string message = lua_tostring(state, -1) ? lua_tostring(state, -1) : "an error that is no text";
        lua_settop(state, handler - 1);
        throw ScriptError(message);
    }
    lua_settop(state, handler - 1);
}

// The registry of classes.

Registry& Registry::Instance() {
    // Made on first use, so classes can be added even while other static objects are still being
    // set up.
    static Registry registry;
    return registry;
}

// Adding a name again updates the same entry, so pointers to it stay valid. Clearing linked makes
// the next Find resolve the bases again.
ScriptClass& Registry::AddClass(std::string name, const std::type_info& type) {
    auto& entry = classes[name];
    if (!entry)
        entry = std::make_unique<ScriptClass>();
    entry->name = std::move(name);
    entry->type = &type;
    byType[std::type_index(type)] = entry.get();
    linked = false;
    return *entry;
}

void Registry::AddEnum(std::string name, std::vector<std::pair<std::string, int64_t>> values) {
    enums[std::move(name)] = std::move(values);
}

// Bases are given by name, so classes may be added in any order. While a base is missing, the
// class acts as one without a base; the next AddClass causes another try.
void Registry::Link() const {
    if (linked)
        return;
    for (const auto& [name, type] : classes)
        if (!type->baseName.empty())
            if (auto base = classes.find(type->baseName); base != classes.end())
                type->base = base->second.get();
    linked = true;
}

const ScriptClass* Registry::Find(std::string_view name) const {
    Link();
    auto found = classes.find(name);
    return found == classes.end() ? nullptr : found->second.get();
}

const ScriptClass* Registry::Find(const std::type_info& type) const {
    Link();
    auto found = byType.find(std::type_index(type));
    return found == byType.end() ? nullptr : found->second;
}

// An unknown type gets an entry without members, so its objects can still pass through scripts and
// be checked on return.
const ScriptClass& Registry::Opaque(const std::type_info& type) {
    if (const ScriptClass* found = Find(type))
        return *found;
    return AddClass(type.name(), type);
}

const std::vector<std::pair<std::string, int64_t>>* Registry::FindEnum(std::string_view name) const {
    auto found = enums.find(name);
    return found == enums.end() ? nullptr : &found->second;
}

std::vector<Slot*> Registry::Slots() const {
    std::vector<Slot*> slots;
    for (const auto& [name, type] : classes)
        for (const auto& [method, overloads] : type->methods)
            for (const ScriptMethod& overload : overloads)
                if (overload.slot)
                    slots.push_back(overload.slot);
    return slots;
}

// Script functions kept by the game.

ScriptFunction::ScriptFunction(lua_State* state, int reference, Lifetime environment)
    : state(state), reference(reference), environment(std::move(environment)) {}

// Once the environment is dead the state may be closed, and the reference went with it.
ScriptFunction::~ScriptFunction() {
    if (environment.IsAlive())
        luaL_unref(state, LUA_REGISTRYINDEX, reference);
}

// Returns false with nothing pushed when the environment is gone. The stack may be a coroutine's,
// as all threads of an interpreter share the registry.
bool ScriptFunction::Push(Stack& stack) const {
    if (!environment.IsAlive())
        return false;
    lua_rawgeti(stack.State(), LUA_REGISTRYINDEX, reference);
    return true;
}

Object* ScriptFunction::Owner() const {
    return environment.IsAlive() ? &EnvironmentOf(state) : nullptr;
}

// The stack.

int Stack::Top() const {
    return lua_gettop(state);
}

void Stack::Pop(int count) {
    if (count > 0)
        lua_pop(state, count);
}

void Stack::PushNil() {
    lua_pushnil(state);
}

void Stack::PushBool(bool value) {
    lua_pushboolean(state, value);
}

void Stack::PushInteger(int64_t value) {
    lua_pushinteger(state, value);
}

void Stack::PushNumber(double value) {
    lua_pushnumber(state, value);
}

void Stack::PushString(std::string_view value) {
    lua_pushlstring(state, value.data(), value.size());
}

// Builds the box in memory that Lua owns. Without a lifetime the pointer is never checked, so the
// caller must see that the object outlives its use or pass keep. The metatable is set last, so the
// collector does not meet an unfinished box.
void Stack::PushObject(const ScriptClass& type, void* pointer, const Lifetime* lifetime, std::shared_ptr<void> keep) {
    void* memory = lua_newuserdatauv(state, sizeof(Boxed), 0);
    new (memory) Boxed{&type, pointer, lifetime ? *lifetime : Lifetime(), lifetime != nullptr, std::move(keep)};
    luaL_setmetatable(state, objectMeta);
}

// Pushes exactly one value in each case, so the caller's count of arguments stays right.
void Stack::PushFunction(std::shared_ptr<ScriptFunction> function) {
    if (!function || !function->Push(*this))
        PushNil();
}

// The callable lives in a userdata that is the closure's upvalue; when the closure is collected,
// the userdata follows and __gc destroys the callable.
void Stack::PushNative(std::function<int(Stack&)> function) {
    new (lua_newuserdatauv(state, sizeof(Native), 0)) Native(std::move(function));
    luaL_setmetatable(state, nativeMeta);
    lua_pushcclosure(state, Guarded<NativeCall>, 1);
}

bool Stack::IsNil(int index) const {
    return lua_isnoneornil(state, index);
}

namespace {

std::string TypeAt(lua_State* state, int index) {
    if (Boxed* box = BoxAt(state, index))
        return box->type->name;
    return luaL_typename(state, index);
}

} // namespace

// Lua's truth rules are not applied: nil or 0 is refused.
bool Stack::ToBool(int index) const {
    if (!lua_isboolean(state, index))
        Fail(fmt::format("argument {}: a boolean expected, got {}", index, TypeAt(state, index)));
    return lua_toboolean(state, index);
}

// Lua's conversions apply: 3.0 and "3" give 3, while 3.5 is refused.
int64_t Stack::ToInteger(int index) const {
    int isInteger = 0;
    const lua_Integer value = lua_tointegerx(state, index, &isInteger);
    if (!isInteger)
        Fail(fmt::format("argument {}: an integer expected, got {}", index, TypeAt(state, index)));
    return value;
}

double Stack::ToNumber(int index) const {
    int isNumber = 0;
    const lua_Number value = lua_tonumberx(state, index, &isNumber);
    if (!isNumber)
        Fail(fmt::format("argument {}: a number expected, got {}", index, TypeAt(state, index)));
    return value;
}

std::string Stack::ToString(int index) const {
    // The type is tested first because lua_tolstring would accept a number and turn it into a
    // string in place.
    if (lua_type(state, index) != LUA_TSTRING)
        Fail(fmt::format("argument {}: a string expected, got {}", index, TypeAt(state, index)));
    size_t length = 0;
    const char* text = lua_tolstring(state, index, &length);
    return std::string(text, length);
}

// The lifetime is checked before any conversion, as toBase may read the object. The walk then goes
// up from the box's class, converting the pointer step by step, until it meets the wanted one.
// Classes are compared by address, which works because each has one registry entry.
void* Stack::ToObject(int index, const ScriptClass& type, bool allowNil) const {
    if (allowNil && lua_isnoneornil(state, index))
        return nullptr;
    Boxed* box = BoxAt(state, index);
    if (!box)
        Fail(fmt::format("argument {}: {} expected, got {}", index, type.name, TypeAt(state, index)));
    if (box->followsLifetime && !box->lifetime.IsAlive())
        Fail(fmt::format("argument {}: the {} is dead", index, box->type->name));
    void* pointer = box->pointer;
    for (const ScriptClass* at = box->type; at; at = at->base) {
        if (at == &type)
            return pointer;
        if (!at->toBase)
            break;
        pointer = at->toBase(pointer);
    }
    Fail(fmt::format("argument {}: {} expected, got {}", index, type.name, box->type->name));
}

std::shared_ptr<void> Stack::ToShared(int index, const ScriptClass& type) const {
    ToObject(index, type, false);
    // Empty when the object was pushed without shared ownership.
    return BoxAt(state, index)->keep;
}

// The reference is made on the main state, since the function may be called long after the current
// coroutine has ended. On the main state itself lua_xmove does nothing and the copy is already in
// place.
std::shared_ptr<ScriptFunction> Stack::ToFunction(int index) const {
    if (lua_type(state, index) != LUA_TFUNCTION)
        Fail(fmt::format("argument {}: a function expected, got {}", index, TypeAt(state, index)));
    Environment& environment = EnvironmentOf(state);
    lua_State* main = environment.State();
    lua_pushvalue(state, index);
    lua_xmove(state, main, 1);
    return std::make_shared<ScriptFunction>(main, luaL_ref(main, LUA_REGISTRYINDEX), environment.GetLifetime());
}

// Takes a member's name or a number. With a member Open of value 2, "Open" gives 2; the number 7
// passes unchecked, and the text "2" is looked up as a name and fails.
int64_t Stack::ToEnum(int index, std::string_view enumName) const {
    if (lua_type(state, index) == LUA_TSTRING) {
        const std::string member = lua_tostring(state, index);
        if (const auto* members = Registry::Instance().FindEnum(enumName))
            for (const auto& [name, value] : *members)
                if (name == member)
                    return value;
        Fail(fmt::format("argument {}: {} has no member {}", index, enumName, member));
    }
    return ToInteger(index);
}

void Stack::NewList() {
    lua_newtable(state);
}

size_t Stack::ListLength(int index) const {
    if (!lua_istable(state, index))
        Fail(fmt::format("argument {}: a list expected, got {}", index, TypeAt(state, index)));
    return lua_rawlen(state, index);
}

// Positions count from 1, as in Lua; one past the end pushes nil.
void Stack::PushItem(int index, size_t position) const {
    lua_rawgeti(state, index, static_cast<lua_Integer>(position));
}

void Stack::SetItem(size_t position) {
    lua_rawseti(state, -2, static_cast<lua_Integer>(position));
}

// Expects the function with its arguments above it. With 5 values and 2 arguments the function is
// at 3; the handler is put there and moves it to 4. On success the handler is taken out and the
// results start at 3. On failure the stack is cut to 2, so no results are left and the caller must
// test the answer.
bool Stack::Call(int arguments, int results, std::string_view what) {
    const int function = lua_gettop(state) - arguments;
    lua_pushcfunction(state, Traceback);
    lua_insert(state, function);
    if (lua_pcall(state, arguments, results, function) != LUA_OK) {
        LogScriptError(what, lua_tostring(state, -1) ? lua_tostring(state, -1) : "an error that is no text");
        lua_settop(state, function - 1);
        return false;
    }
    lua_remove(state, function);
    return true;
}

void Stack::Fail(const std::string& message) const {
    throw ScriptError(message);
}

void PushSlot(Stack& stack, const Slot& slot) {
    lua_rawgeti(stack.State(), LUA_REGISTRYINDEX, slot.function);
}

void LogScriptError(std::string_view what, std::string_view message) {
    Log::Error(fmt::format("{} failed: {}", what, message));
}

// For an instance method the object counts too: with two parameters, an object and one value
// given, the message says 3 expected, 2 given.
void CheckArguments(Stack& stack, int expected, std::string_view method) {
    if (stack.Top() < expected)
        stack.Fail(fmt::format("{} takes {} arguments, {} given", method, expected, stack.Top()));
}

} // namespace script
