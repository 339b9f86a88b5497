/*
 * Builds the drop entries and generators that the editor lists show.
 */
#include "tools/editor/GuiList.h"

DropCfgItem::DropCfgItem(std::string name, ZElementName type, std::string weight)
    : name(std::move(name)), type(type), weight(std::move(weight)) {}

CreatorPoint::CreatorPoint(std::vector<DropCfgItem> cfg, CreatorType type) : cfg(std::move(cfg)), type(type) {
    // The label is taken once; changing `type` later leaves `name` as it was.
    name = GetName();
}

std::string CreatorPoint::GetName() const {
    switch (type) {
    case CreatorType::Special: return "特殊生成点";
    case CreatorType::Default: return "生成点";
    }
    return "未知生成点";
}
