// Feeds arbitrary bytes to the readers of what arrives from outside: the save file and the server's responses.
// Anything that reads without an error must write and read back to the same bytes.

#include "schema/protocol/Messages.h"
#include "schema/records/UserData.h"
#include "schema/serializer/BackendSerializer.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <typeinfo>

namespace {

const std::type_info* const roots[] = {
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
};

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
    const std::type_info& type = *roots[data[0] % std::size(roots)];
    Check(type, std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    return 0;
}
