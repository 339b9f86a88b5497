#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

class JavaProxy;

// One argument of a call into the Java runtime. A null object is an empty std::monostate; an object of a Java
// interface implemented on this side is its proxy.
using JavaValue = std::variant<std::monostate, bool, int32_t, int64_t, std::string, std::shared_ptr<JavaProxy>>;

// An object of a Java interface whose methods run on this side: the Java runtime calls them by name.
class JavaProxy {
public:
    virtual ~JavaProxy() = default;

    // The Java interface it implements.
    virtual std::string InterfaceName() const = 0;
    // One call from the Java side; a method the interface lacks is ignored.
    virtual void Invoke(const std::string& method, const std::vector<JavaValue>& arguments) = 0;
};

// A Java class whose static methods the game calls. The Java side's failures come back as exceptions.
class JavaClass {
public:
    virtual ~JavaClass() = default;

    virtual void CallStatic(const std::string& method, const std::vector<JavaValue>& arguments) = 0;
    // An empty text for a null answer.
    virtual std::string CallStaticString(const std::string& method, const std::vector<JavaValue>& arguments) = 0;
    virtual int64_t CallStaticLong(const std::string& method, const std::vector<JavaValue>& arguments) = 0;
    virtual bool CallStaticBool(const std::string& method, const std::vector<JavaValue>& arguments) = 0;
};

// The engine's way into the phone's Java runtime. A service; the desktop has none, so it finds no class.
class JavaBridge {
public:
    static std::unique_ptr<JavaBridge> MakeDefault();
    virtual ~JavaBridge() = default;

    // Null when the class is not there.
    virtual std::shared_ptr<JavaClass> FindClass(const std::string& name) = 0;
    // The running activity, as the argument that Java helpers take for it.
    virtual JavaValue CurrentActivity() = 0;
    // Whether the program runs on a phone or tablet.
    virtual bool IsMobilePlatform() const = 0;
};

class NoJavaBridge : public JavaBridge {
public:
    std::shared_ptr<JavaClass> FindClass(const std::string&) override { return nullptr; }
    JavaValue CurrentActivity() override { return {}; }
    bool IsMobilePlatform() const override { return false; }
};
