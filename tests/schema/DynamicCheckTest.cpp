// Checks the generated codec against libprotobuf's own reader and writer over the same descriptors: records that
// we write read back there with equal values, and the other way round. The rules in which this schema departs from
// the usual form (zero scalars and empty lists written, default map parts left out) keep the values the same;
// their bytes are checked case by case elsewhere.

#include "schema/serializer/BackendSerializer.h"

#include <gmock/gmock.h>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>

#include <random>

namespace {

namespace pb = google::protobuf;
using FD = pb::FieldDescriptor;

class DynamicCheck : public testing::Test {
protected:
    void SetUp() override {
        pb::FileDescriptorSet files;
        ASSERT_TRUE(files.ParseFromString(std::string(BackendSerializer::SchemaDescriptors())));
        for (const pb::FileDescriptorProto& file : files.file())
            ASSERT_TRUE(pool.BuildFile(file)) << file.name();
    }

    const pb::Descriptor& DescriptorOf(const MessageInfo& info) {
        const pb::Descriptor* descriptor = pool.FindMessageTypeByName(std::string(info.fullName));
        EXPECT_TRUE(descriptor) << info.fullName;
        return *descriptor;
    }

    // Field values as our JSON form gives them, for comparison with ToJson.
    Json ToJsonOf(const pb::Message& message, const MessageInfo& info) {
        const Json defaults = ToJson(*info.create());
        const pb::Reflection& reflection = *message.GetReflection();
        Json object = Json::object();
        for (const FieldInfo& field : info.fields) {
            const FD* descriptor = message.GetDescriptor()->FindFieldByNumber(field.number);
            EXPECT_TRUE(descriptor) << info.fullName << "." << field.name;
            if (!descriptor)
                continue;
            EXPECT_EQ(descriptor->name(), field.name);
            Json& value = object[std::string(field.name)];
            if (field.shape == FieldShape::Map) {
                value = Json::object();
                for (int i = 0; i < reflection.FieldSize(message, descriptor); ++i) {
                    const pb::Message& entry = reflection.GetRepeatedMessage(message, descriptor, i);
                    const pb::Reflection& entryReflection = *entry.GetReflection();
                    const FD* key = descriptor->message_type()->map_key();
                    const FD* mapped = descriptor->message_type()->map_value();
                    const Json keyJson = Single(entry, entryReflection, key, field, defaults);
                    const std::string name = keyJson.is_string() ? keyJson.get<std::string>() : keyJson.dump();
                    value[name] = Single(entry, entryReflection, mapped, field, defaults);
                }
            } else if (descriptor->is_repeated()) {
                value = Json::array();
                for (int i = 0; i < reflection.FieldSize(message, descriptor); ++i)
                    value.push_back(Element(message, reflection, descriptor, i, field));
            } else if (descriptor->cpp_type() == FD::CPPTYPE_MESSAGE && !reflection.HasField(message, descriptor)) {
                value = defaults[std::string(field.name)];
            } else {
                value = Single(message, reflection, descriptor, field, defaults);
            }
        }
        return object;
    }

    Json Single(const pb::Message& message, const pb::Reflection& reflection, const FD* descriptor,
                const FieldInfo& field, const Json& defaults) {
        switch (descriptor->cpp_type()) {
        case FD::CPPTYPE_INT32: return reflection.GetInt32(message, descriptor);
        case FD::CPPTYPE_INT64: return reflection.GetInt64(message, descriptor);
        case FD::CPPTYPE_BOOL: return reflection.GetBool(message, descriptor);
        case FD::CPPTYPE_FLOAT: return reflection.GetFloat(message, descriptor);
        case FD::CPPTYPE_ENUM: return EnumJson(reflection.GetEnumValue(message, descriptor), field);
        case FD::CPPTYPE_STRING:
            if (descriptor->type() == FD::TYPE_BYTES && !reflection.HasField(message, descriptor))
                return nullptr;
            return StringJson(reflection.GetString(message, descriptor), descriptor);
        case FD::CPPTYPE_MESSAGE: return ToJsonOf(reflection.GetMessage(message, descriptor), field.message());
        default: ADD_FAILURE() << "no such kind in the schema"; return nullptr;
        }
    }

    Json Element(const pb::Message& message, const pb::Reflection& reflection, const FD* descriptor, int i,
                 const FieldInfo& field) {
        switch (descriptor->cpp_type()) {
        case FD::CPPTYPE_INT32: return reflection.GetRepeatedInt32(message, descriptor, i);
        case FD::CPPTYPE_INT64: return reflection.GetRepeatedInt64(message, descriptor, i);
        case FD::CPPTYPE_BOOL: return reflection.GetRepeatedBool(message, descriptor, i);
        case FD::CPPTYPE_FLOAT: return reflection.GetRepeatedFloat(message, descriptor, i);
        case FD::CPPTYPE_ENUM: return EnumJson(reflection.GetRepeatedEnumValue(message, descriptor, i), field);
        case FD::CPPTYPE_STRING: return StringJson(reflection.GetRepeatedString(message, descriptor, i), descriptor);
        case FD::CPPTYPE_MESSAGE:
            return ToJsonOf(reflection.GetRepeatedMessage(message, descriptor, i), field.message());
        default: ADD_FAILURE() << "no such kind in the schema"; return nullptr;
        }
    }

    static Json EnumJson(int value, const FieldInfo& field) {
        const EnumInfo& info = field.enumeration();
        return info.HasMember(value) ? Json(info.NameOf(value)) : Json(value);
    }

    static Json StringJson(const std::string& value, const FD* descriptor) {
        if (descriptor->type() != FD::TYPE_BYTES)
            return value;
        std::string hex;
        for (const unsigned char byte : value)
            hex += fmt::format("{:02x}", byte);
        return hex;
    }

    // Random values for our records, through their JSON form.
    Json RandomRecord(const MessageInfo& info, int depth) {
        const Json defaults = ToJson(*info.create());
        Json object = Json::object();
        for (const FieldInfo& field : info.fields) {
            Json& value = object[std::string(field.name)];
            if (field.shape == FieldShape::Map) {
                value = Json::object();
                for (int i = Count(); i > 0; --i) {
                    const Json key = RandomValue(field.keyKind, field, depth, false);
                    value[key.is_string() ? key.get<std::string>() : key.dump()] =
                        RandomValue(field.kind, field, depth, false);
                }
            } else if (field.IsList()) {
                value = Json::array();
                for (int i = Count(); i > 0; --i)
                    value.push_back(RandomValue(field.kind, field, depth, false));
            } else {
                // A sub-record that the constructor creates stays present: its absence reads as the default.
                value = RandomValue(field.kind, field, depth, defaults[std::string(field.name)].is_null());
            }
        }
        return object;
    }

    Json RandomValue(FieldKind kind, const FieldInfo& field, int depth, bool mayBeAbsent) {
        switch (kind) {
        case FieldKind::Int32: return static_cast<int32_t>(Number());
        case FieldKind::Int64: return Number();
        case FieldKind::Bool: return random() % 2 == 0;
        case FieldKind::Float: return static_cast<float>(static_cast<int32_t>(Number())) / 8;
        case FieldKind::String: return Text();
        case FieldKind::Bytes: {
            if (field.shape == FieldShape::Single && random() % 3 == 0)
                return nullptr;
            std::string hex;
            for (int i = Count(); i > 0; --i)
                hex += fmt::format("{:02x}", random() % 256);
            return hex;
        }
        case FieldKind::Enum: {
            const auto members = field.enumeration().members;
            return std::string(members[random() % members.size()].name);
        }
        case FieldKind::Message:
            if (mayBeAbsent && (depth > 3 || random() % 3 == 0))
                return nullptr;
            return RandomRecord(field.message(), depth + 1);
        }
        return nullptr;
    }

    // Random values for libprotobuf's records.
    void Fill(pb::Message& message, int depth) {
        const pb::Reflection& reflection = *message.GetReflection();
        const pb::Descriptor& descriptor = *message.GetDescriptor();
        for (int f = 0; f < descriptor.field_count(); ++f) {
            const FD* field = descriptor.field(f);
            if (field->is_map()) {
                for (int i = Count(); i > 0; --i) {
                    pb::Message* entry = reflection.AddMessage(&message, field);
                    FillSingle(*entry, field->message_type()->map_key(), depth);
                    FillSingle(*entry, field->message_type()->map_value(), depth);
                }
            } else if (field->is_repeated()) {
                for (int i = Count(); i > 0; --i)
                    AddElement(message, field, depth);
            } else if (random() % 4 != 0) {
                FillSingle(message, field, depth);
            }
        }
    }

    void FillSingle(pb::Message& message, const FD* field, int depth) {
        const pb::Reflection& reflection = *message.GetReflection();
        switch (field->cpp_type()) {
        case FD::CPPTYPE_INT32: return reflection.SetInt32(&message, field, static_cast<int32_t>(Number()));
        case FD::CPPTYPE_INT64: return reflection.SetInt64(&message, field, Number());
        case FD::CPPTYPE_BOOL: return reflection.SetBool(&message, field, random() % 2 == 0);
        case FD::CPPTYPE_FLOAT:
            return reflection.SetFloat(&message, field, static_cast<float>(static_cast<int32_t>(Number())) / 8);
        case FD::CPPTYPE_ENUM: return reflection.SetEnum(&message, field, RandomMember(field));
        case FD::CPPTYPE_STRING: return reflection.SetString(&message, field, Text());
        case FD::CPPTYPE_MESSAGE:
            if (depth <= 3)
                Fill(*reflection.MutableMessage(&message, field), depth + 1);
            else
                reflection.MutableMessage(&message, field);
            return;
        default: ADD_FAILURE() << "no such kind in the schema";
        }
    }

    void AddElement(pb::Message& message, const FD* field, int depth) {
        const pb::Reflection& reflection = *message.GetReflection();
        switch (field->cpp_type()) {
        case FD::CPPTYPE_INT32: return reflection.AddInt32(&message, field, static_cast<int32_t>(Number()));
        case FD::CPPTYPE_INT64: return reflection.AddInt64(&message, field, Number());
        case FD::CPPTYPE_BOOL: return reflection.AddBool(&message, field, random() % 2 == 0);
        case FD::CPPTYPE_FLOAT:
            return reflection.AddFloat(&message, field, static_cast<float>(static_cast<int32_t>(Number())) / 8);
        case FD::CPPTYPE_ENUM: return reflection.AddEnum(&message, field, RandomMember(field));
        case FD::CPPTYPE_STRING: return reflection.AddString(&message, field, Text());
        case FD::CPPTYPE_MESSAGE: {
            pb::Message* element = reflection.AddMessage(&message, field);
            if (depth <= 3)
                Fill(*element, depth + 1);
            return;
        }
        default: ADD_FAILURE() << "no such kind in the schema";
        }
    }

    const pb::EnumValueDescriptor* RandomMember(const FD* field) {
        const pb::EnumDescriptor* type = field->enum_type();
        return type->value(static_cast<int>(random() % type->value_count()));
    }

    int Count() { return static_cast<int>(random() % 4); }

    int64_t Number() {
        switch (random() % 4) {
        case 0: return 0;
        case 1: return static_cast<int64_t>(random() % 200) - 100;
        case 2: return static_cast<int32_t>(random());
        default: return static_cast<int64_t>(random());
        }
    }

    std::string Text() {
        std::string text;
        for (int i = Count(); i > 0; --i)
            text.push_back(static_cast<char>('a' + random() % 26));
        return text;
    }

    static Json Sorted(const Json& value) { return nlohmann::json::parse(value.dump()); }

    pb::DescriptorPool pool;
    pb::DynamicMessageFactory factory{&pool};
    std::mt19937_64 random{2026};
};

TEST_F(DynamicCheck, EveryRecordClassAgreesBothWays) {
    int classes = 0;
    for (const BackendSerializer::KnownClass& known : BackendSerializer::KnownClasses()) {
        if (!known.message)
            continue;
        ++classes;
        const MessageInfo& info = *known.message();
        const pb::Message& prototype = *factory.GetPrototype(&DescriptorOf(info));
        for (int round = 0; round < 12; ++round) {
            // Ours, written and read there.
            const Ref<Message> ours = info.create();
            FromJson(*ours, RandomRecord(info, 0));
            const std::unique_ptr<pb::Message> theirs(prototype.New());
            ASSERT_TRUE(theirs->ParseFromString(BackendSerializer::SerializeRoot(*ours))) << info.fullName;
            ASSERT_EQ(Sorted(ToJsonOf(*theirs, info)), Sorted(ToJson(*ours))) << info.fullName;

            // Theirs, written and read here.
            const std::unique_ptr<pb::Message> source(prototype.New());
            Fill(*source, 0);
            const std::string bytes = source->SerializeAsString();
            Reader bytesReader(bytes);
            const Ref<Message> read = BackendSerializer::Deserialize(known.key, nullptr, bytesReader);
            ASSERT_TRUE(read);
            EXPECT_TRUE(read->unknownFields.empty()) << info.fullName;
            ASSERT_EQ(Sorted(ToJson(*read)), Sorted(ToJsonOf(*source, info))) << info.fullName;
        }
    }
    EXPECT_GT(classes, 50);
}

} // namespace
