// Feeds arbitrary bytes to the readers of what arrives from outside: the save file, the server's responses and the
// config table files.
// Anything that reads without an error must write and read back to the same bytes.

#include "schema/protocol/Messages.h"
#include "schema/records/UserData.h"
#include "schema/serializer/BackendSerializer.h"
#include "schema/tables/TableConfigs.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace {

const std::type_info* const messages[] = {
    &typeid(Data::UserData),
    &typeid(proto::LoginRes),
    &typeid(proto::SaveUserDataRes),
    &typeid(proto::PurchaseCallBackRes),
    &typeid(proto::RemoveBindingRes),
    &typeid(proto::StageStartRes),
    &typeid(proto::StageEndRes),
    &typeid(proto::SwitchRoomRes),
    &typeid(proto::FurnitureDecorateRes),
    &typeid(proto::MsgList),
    &typeid(Config::TableConfigs),
};

// The records above, then every table class as its file holds it.
const std::vector<const std::type_info*>& Roots() {
    static const std::vector<const std::type_info*> roots = [] {
        std::vector<const std::type_info*> all(std::begin(messages), std::end(messages));
        Config::TableConfigs().ForEachTable([&](const auto& table) {
            all.push_back(&typeid(typename std::remove_cvref_t<decltype(table)>::element_type));
        });
        return all;
    }();
    return roots;
}

void Check(const std::type_info& type, std::string_view bytes) {
    Ref<Message> record;
    try {
        record = BackendSerializer::DeserializeRoot(type, bytes);
    } catch (const MalformedInputError&) {
        return;
    }
    const std::string written = BackendSerializer::SerializeRoot(*record);
    const std::string again = BackendSerializer::SerializeRoot(*BackendSerializer::DeserializeRoot(type, written));
    if (again != written)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    // The first byte picks the class.
    const std::vector<const std::type_info*>& roots = Roots();
    const std::type_info& type = *roots[data[0] % roots.size()];
    Check(type, std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    return 0;
}
