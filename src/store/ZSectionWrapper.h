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
    ZSectionWrapper(Ref<ZUserData> userData, Ref<Record> record)
        : _data(record ? std::move(record) : MakeRef<Record>()), _userData(std::move(userData)) {}
    // For a wrapper that the facade itself keeps: it refers to the facade without owning it, so that neither keeps
    // the other alive.
    ZSectionWrapper(ZUserData& owner, Ref<Record> record)
        : ZSectionWrapper(Ref<ZUserData>(std::shared_ptr<ZUserData>(std::shared_ptr<ZUserData>(), &owner)),
                          std::move(record)) {}
    virtual ~ZSectionWrapper() = default;

    void NotifyDataChange() {
        if (_userData)
            _userData->NotifyDataChange(_data);
    }

    // The section record.
    Ref<Record> _data;

protected:
    Ref<ZUserData> _userData;
};
