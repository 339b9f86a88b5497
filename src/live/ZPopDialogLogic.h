#pragma once

#include "app/runtime/ZLogicBase.h"
#include "platform/base/Ref.h"
#include "schema/records/Common.h"
#include "schema/tables/Gifts.h"

#include <string>
#include <vector>

class ZGameDialogBase;

// Runs the pop-up rows of a condition one after the other: each row asks its feature through TryPopDialog, and the
// chain goes on at once when the feature declines or does not answer, or once the dialog it opened has gone (a row
// that eats ends the chain there).
class ZPopDialogLogic : public ZLogicBase {
public:
    void registerEvents() override;
    // Starts the rows of the condition from the first, replacing a chain that is running.
    void RunCondition(Common::PopCondition condition);
    bool IsWaiting() const;

protected:
    void OnFrame() override;

private:
    void TryRow(size_t index);

    Common::PopCondition _condition = Common::PopCondition::none;
    std::vector<Ref<Config::PopDialogConfig::Row>> _rows;
    size_t _next = 0;
    Handle<ZGameDialogBase> _waitingFor;
    bool _waiting = false;
    // Counts chains, so that an answer of an earlier chain is ignored.
    int _run = 0;
};

// Lookups in the new-feature table.
class ZNewFeatureUtils {
public:
    // The first row that unlocks at the level, or none.
    static Ref<Config::NewFeatureConfig::Row> GetEntryOpenByLevel(int level);
    // False without such a row.
    static bool IsFeatureUnlocked(const std::string& name);
};

// Announces features as the player reaches their levels, and marks their buttons in the home menu as new once the
// announcement has been shown.
class ZNewFeatureLogic : public ZLogicBase {
public:
    void registerEvents() override;

private:
    void OnNewFeatureShown(Ref<Config::NewFeatureConfig::Row> entry);
    void OnLevel(int level);
    void OnTryPopDialog(Common::PopEvent eventType, Callback<void(Handle<ZGameDialogBase>)> trigger);
};
