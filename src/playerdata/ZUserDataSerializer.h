/*
 * Converts records to JSON and back through a list of field entries, each a pair of closures built
 * for the field's type. ZUserDataSerializer takes that list from the record type and runs the
 * entries in order; an entry calls SaveField or ReadField, which leave a self-writing record to
 * its own ToJson or FromJson and hand other values to SaveValue or ReadValue. Those two choose by
 * type and recurse through the array and dictionary functions, so lists and dictionaries can nest.
 * A text that does not parse throws out of the whole read.
 */
#pragma once

#include "platform/base/Json.h"
#include "platform/base/OrderedMap.h"
#include "platform/base/Ref.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <array>
#include <charconv>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

// The JSON layer of client-side records that are not part of the save document. A record marks the fields it wants
// written by listing them, in declaration order, in a static ZUserDataFields() that returns ZUserDataField entries
// made with DataSerializer::Field. Scalars and texts are written as JSON strings ("True" and "False" for booleans),
// records that write themselves as nested objects, dictionaries as objects keyed by the key's text, and lists as
// arrays. A kind that cannot be written does not compile.

// A client-side record that writes itself to JSON and reads itself back.
class IJsonUserData {
public:
    virtual ~IJsonUserData() = default;
    virtual Json ToJson() const = 0;
    virtual void FromJson(const Json& json) = 0;
};

// One marked field of a record of type T.
template <class T>
struct ZUserDataField {
    std::string name;
    std::function<void(const T&, Json&)> save;
    std::function<void(T&, const Json&)> read;
};

class DataSerializer {
    // The record type behind a Ref, or void for any other type. Since void derives from nothing,
    // IsJsonRecord is then simply false, with no separate test for references.
    template <class V>
    struct RefTarget {
        using Type = void;
    };
    template <class R>
    struct RefTarget<Ref<R>> {
        using Type = R;
    };

public:
    // The types must match exactly: an enum is none of them, so a field of an enum type stops the
    // build at the assertion in SaveValue.
    template <class V>
    static constexpr bool IsScalar = std::is_same_v<V, bool> || std::is_same_v<V, char> || std::is_integral_v<V> ||
                                     std::is_floating_point_v<V> || std::is_same_v<V, std::string>;

    template <class V>
    struct ListTraits : std::false_type {};
    template <class E>
    struct ListTraits<std::vector<E>> : std::true_type {
        using Element = E;
    };
    template <class E, size_t N>
    struct ListTraits<std::array<E, N>> : std::true_type {
        using Element = E;
    };

    template <class V>
    struct DictTraits : std::false_type {};
    template <class K, class E>
    struct DictTraits<std::map<K, E>> : std::true_type {
        using Key = K;
        using Element = E;
    };
    template <class K, class E>
    struct DictTraits<OrderedMap<K, E>> : std::true_type {
        using Key = K;
        using Element = E;
    };
    template <class K, class E>
    struct DictTraits<std::unordered_map<K, E>> : std::true_type {
        using Key = K;
        using Element = E;
    };

    template <class V>
    static constexpr bool IsArrayOrList = ListTraits<V>::value;
    template <class V>
    static constexpr bool IsDictionary = DictTraits<V>::value;
    template <class V>
    static constexpr bool IsJsonRecord = std::is_base_of_v<IJsonUserData, typename RefTarget<V>::Type>;

    // A marked field of a record.
    template <class T, class V>
    static ZUserDataField<T> Field(std::string name, V T::* member) {
        // The closures hold the member pointer and a copy of the name, never a record, so one
        // entry serves every record of type T.
        return {name, [name, member](const T& data, Json& json) { SaveField(name, data.*member, json); },
                [name, member](T& data, const Json& json) { ReadField(name, data.*member, json); }};
    }

    template <class V>
    static void SaveField(const std::string& name, const V& value, Json& json) {
        if constexpr (IsJsonRecord<V>) {
            // A null record adds no key, and ReadField leaves a field alone when its key is
            // absent.
            if (value)
                json[name] = value->ToJson();
        } else {
            json[name] = SaveValue(value);
        }
    }

    // A key that is absent keeps the field's value.
    template <class V>
    static void ReadField(const std::string& name, V& value, const Json& json) {
        if (!json.is_object() || !json.contains(name))
            return;
        if constexpr (IsJsonRecord<V>) {
            // The nested record is read in place, so other holders of the same reference see the
            // new values. It must already exist, which is up to whoever builds the owning record.
            if (!value)
                throw std::logic_error("The field " + name + " holds no record to read into");
            value->FromJson(json.at(name));
        } else {
            // The value is built completely before it is assigned, so a text that throws leaves
            // the field as it was, and a list or dictionary is replaced, not merged.
            value = ReadValue<V>(json.at(name));
        }
    }

    template <class V>
    static Json SaveArray(const V& value) {
        Json array = Json::array();
        for (const auto& element : value) {
            if constexpr (IsJsonRecord<typename ListTraits<V>::Element>) {
                // Null records are left out and the later ones move up: a, null, b is written as
                // two entries and read back as a, b.
                if (element)
                    array.push_back(element->ToJson());
            } else {
                array.push_back(SaveValue(element));
            }
        }
        return array;
    }

    template <class V>
    static Json SaveDic(const V& value) {
        static_assert(IsScalar<typename DictTraits<V>::Key>, "a dictionary's keys must be scalars or texts");
        Json object = Json::object();
        for (const auto& [key, element] : value) {
            if constexpr (IsJsonRecord<typename DictTraits<V>::Element>) {
                if (element)
                    object[Text(key)] = element->ToJson();
            } else {
                object[Text(key)] = SaveValue(element);
            }
        }
        return object;
    }

    template <class V>
    static V ReadArray(const Json& json) {
        using Element = typename ListTraits<V>::Element;
        // A vector grows with the input. A std::array starts with default values and keeps its
        // size: for three ints, ["4","5"] gives 4, 5, 0, and a fourth entry is passed over without
        // being parsed.
        V result{};
        size_t index = 0;
        for (const Json& element : json) {
            if constexpr (std::is_same_v<V, std::vector<Element>>)
                result.push_back(ReadElement<Element>(element));
            else if (index < result.size())
                result[index] = ReadElement<Element>(element);
            ++index;
        }
        return result;
    }

    template <class V>
    static V ReadDict(const Json& json) {
        using Key = typename DictTraits<V>::Key;
        using Element = typename DictTraits<V>::Element;
        V result{};
        for (const auto& [key, element] : json.items())
            result[FromText<Key>(key)] = ReadElement<Element>(element);
        return result;
    }

    // The counterpart of FromText: what is written here must be accepted there. Numbers take fmt's
    // plain form, which for floating point is the shortest text that reads back to the same value.
    template <class V>
    static std::string Text(const V& value) {
        if constexpr (std::is_same_v<V, std::string>)
            return value;
        else if constexpr (std::is_same_v<V, bool>)
            return value ? "True" : "False";
        else if constexpr (std::is_same_v<V, char>)
            return std::string(1, value);
        else
            return fmt::format("{}", value);
    }

    // Throws std::invalid_argument for a text that is not a value of the type.
    template <class V>
    static V FromText(const std::string& text) {
        if constexpr (std::is_same_v<V, std::string>) {
            return text;
        } else if constexpr (std::is_same_v<V, bool>) {
            if (text == "True" || text == "true")
                return true;
            if (text == "False" || text == "false")
                return false;
            throw std::invalid_argument("\"" + text + "\" is not a boolean");
        } else if constexpr (std::is_same_v<V, char>) {
            if (text.size() != 1)
                throw std::invalid_argument("\"" + text + "\" is not one character");
            return text[0];
        } else {
            V value{};
            // from_chars takes no leading spaces or plus sign and stops at the first character
            // that does not fit, so the end is compared too: "12a" parses 12, stops at the a, and
            // is refused. An empty text and a number outside the type's range come back as errors.
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (error != std::errc() || end != text.data() + text.size())
                throw std::invalid_argument("\"" + text + "\" is not a number of the field's type");
            return value;
        }
    }

private:
    template <class V>
    static Json SaveValue(const V& value) {
        // The assertion in the last branch repeats the first condition because it must depend on
        // V; it then fails only for a type that really gets that far.
        if constexpr (IsScalar<V>)
            return Text(value);
        else if constexpr (std::is_same_v<V, Json>)
            return value;
        else if constexpr (IsDictionary<V>)
            return SaveDic(value);
        else if constexpr (IsArrayOrList<V>)
            return SaveArray(value);
        else
            static_assert(IsScalar<V>, "this kind of field cannot be written to JSON");
    }

    template <class V>
    static V ReadValue(const Json& json) {
        // A scalar must be a JSON string here: 5 without quotes makes get throw, "5" is read.
        if constexpr (IsScalar<V>)
            return FromText<V>(json.get<std::string>());
        else if constexpr (std::is_same_v<V, Json>)
            return json;
        else if constexpr (IsDictionary<V>)
            return ReadDict<V>(json);
        else if constexpr (IsArrayOrList<V>)
            return ReadArray<V>(json);
        else
            static_assert(IsScalar<V>, "this kind of field cannot be read from JSON");
    }

    template <class Element>
    static Element ReadElement(const Json& json) {
        if constexpr (IsJsonRecord<Element>) {
            // Unlike a record field, an element has no object to read into yet, so one is made
            // without arguments; the record type needs a constructor that allows this.
            Element element = MakeRef<typename RefTarget<Element>::Type>();
            element->FromJson(json);
            return element;
        } else {
            return ReadValue<Element>(json);
        }
    }
};

// Fields that hold records which write themselves.
class BaseDataSerializer {
public:
    template <class V>
    static void SaveField(const std::string& name, const V& value, Json& json) {
        DataSerializer::SaveField(name, value, json);
    }
    template <class V>
    static void ReadField(const std::string& name, V& value, const Json& json) {
        DataSerializer::ReadField(name, value, json);
    }
};

// The record fields that take part in JSON: writes the marked fields of a record of type T and reads them back.
template <class T>
class ZUserDataSerializer {
public:
    ZUserDataSerializer() : _dataFields(T::ZUserDataFields()) {}

    Json ToJson(const T& data, Json json = Json::object()) const {
        // Fields are added to the object passed in, so its other keys survive; null or any other
        // non-object is first replaced by an empty object.
        if (!json.is_object())
            json = Json::object();
        for (const ZUserDataField<T>& field : _dataFields)
            field.save(data, json);
        return json;
    }

    void FromJson(T& data, const Json& json) const {
        // Fields are read in list order with no rollback: if one throws, the ones before it
        // already hold their new values.
        for (const ZUserDataField<T>& field : _dataFields)
            field.read(data, json);
    }

    const std::vector<ZUserDataField<T>>& Fields() const { return _dataFields; }

private:
    std::vector<ZUserDataField<T>> _dataFields;
};
