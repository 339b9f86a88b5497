/*
 * Supplies the default bridge, which finds no Java class.
 */
#include "platform/sdk/JavaBridge.h"

std::unique_ptr<JavaBridge> JavaBridge::MakeDefault() {
    return std::make_unique<NoJavaBridge>();
}
