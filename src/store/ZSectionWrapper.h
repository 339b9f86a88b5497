#pragma once

#include "platform/base/Ref.h"
#include "playerdata/ZUserData.h"

#include <memory>
#include <utility>

// The common part of a feature's wrapper around one section of the save document: the facade it was made with, the
// section record, and the announcement that saves the document and marks the section for upload.
template <class Record>
class ZSectionWrapper {
public:
    // Where the save document keeps the section.
    using Section = Ref<Record> Data::UserData::*;

    // Wraps the document's section. A save without it gets an empty one in the document, so that what the feature
    // writes there is saved and uploaded with the rest; without a document the record is the wrapper's own.
    ZSectionWrapper(Ref<ZUserData> userData, Section section)
        : _data(SectionOf(userData.get(), section)), _userData(std::move(userData)) {}
    // For a wrapper that the facade itself keeps: it refers to the facade without owning it, so that neither keeps
    // the other alive.
    ZSectionWrapper(ZUserData& owner, Section section)
        : ZSectionWrapper(Ref<ZUserData>(std::shared_ptr<ZUserData>(std::shared_ptr<ZUserData>(), &owner)), section) {}
    virtual ~ZSectionWrapper() = default;

    void NotifyDataChange() {
        if (_userData)
            _userData->NotifyDataChange(_data);
    }

    // The section record.
    Ref<Record> _data;

protected:
    Ref<ZUserData> _userData;

private:
    static Ref<Record> SectionOf(ZUserData* userData, Section section) {
        const Ref<Data::UserData> document = userData ? userData->GetData() : nullptr;
        if (!document)
            return MakeRef<Record>();
        Ref<Record>& record = (*document).*section;
        if (!record)
            record = MakeRef<Record>();
        return record;
    }
};
