#pragma once

#include "platform/base/Callback.h"
#include "platform/base/NamedEnum.h"
#include "platform/base/Routine.h"
#include "platform/canvas/ScrollView.h"
#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

class SceneObject;

// The list's parameters: the content container and scrolling come from the scroll view, plus the row template and
// the row count.
struct ZParams {
    static void Describe(Description<ZParams>& type);

    Handle<RectTransform> content;
    Handle<SceneObject> prefab;
    int NumberOfItems = 0;
};

// One row on show: its object and the entry it shows.
class ZItemViewsHolder {
public:
    virtual ~ZItemViewsHolder() = default;
    // Makes the row from the template under `parent`, active, for entry `itemIndex`.
    void Init(SceneObject& prefab, SceneObject& parent, int itemIndex);
    void CollectViews();

    Handle<SceneObject> root;
    int ItemIndex = 0;
};

// The recycling behind a ZScrollRectLoop: it answers the list's requests for row sizes and row views with the
// caller's callbacks, or with the template when a callback is missing.
class ZScrollRectAdapter : public Object {
public:
    using OnCreateItem = std::function<std::shared_ptr<ZItemViewsHolder>(int index)>;
    using OnUpdateViewsHolder = std::function<void(ZItemViewsHolder& item)>;
    using GetItemHeight = std::function<float(int index)>;
    using GetItemWidth = std::function<float(int index)>;

    OnCreateItem CreateItem;
    OnUpdateViewsHolder FillItem;
    GetItemHeight GetHeight;
    GetItemWidth GetWidth;

    void Init(const ZParams& parameters, Handle<RecyclingList> list);
    void ChangeItemsCountTo(int count);
    void Dispose();

    float GetItemHeightOf(int index) const;
    float GetItemWidthOf(int index) const;
    std::shared_ptr<ZItemViewsHolder> CreateViewsHolder(int itemIndex);
    void UpdateViewsHolder(ZItemViewsHolder& newOrRecycled);
    ZItemViewsHolder* HolderOf(const SceneObject* row) const;
    Handle<RecyclingList> List() const;

private:
    ZParams parameters;
    Handle<RecyclingList> list;
    std::map<const SceneObject*, std::shared_ptr<ZItemViewsHolder>> holders;
};

// A long list in a scroll view with only the visible rows alive. Rows share one height: the first row's.
class ZScrollRectLoop : public Component {
public:
    static void Describe(Description<ZScrollRectLoop>& type);

    void Init(int count, Handle<SceneObject> prefab, ZScrollRectAdapter::OnCreateItem createItem,
              ZScrollRectAdapter::OnUpdateViewsHolder fillItem, ZScrollRectAdapter::GetItemHeight getHeight,
              ZScrollRectAdapter::GetItemWidth getWidth);
    // Nothing before Init, or while the row is out of view.
    ZItemViewsHolder* GetItemViewsHolder(int index) const;
    void Refresh(int count);
    // Puts the middle of the row at the middle of the view, at once or over a second.
    void ScrollTo(int index, bool immediately);
    void SetContentDirty();

    ZParams adapterParams;

protected:
    void OnDestroyed() override;

private:
    std::unique_ptr<ZScrollRectAdapter> adapter;
    TweenHandle scrolling;
};

// Puts its scroll view at the top or the bottom when it opens, and again in each of its first frames while rows are
// still being laid out.
class ZScrollViewDefault : public Component {
public:
    NESTED_NAMED_ENUM(Pos, TOP = 0, BOTTOM = 1);
    static void Describe(Description<ZScrollViewDefault>& type);
    static constexpr int FORCED_FRAMES = 10;

    void ResetScrollView(Handle<ScrollView> scrollView);
    Routine ForceResetScrollView(Handle<ScrollView> scrollView);

    Pos defaultPos = Pos::TOP;

protected:
    void OnCreated() override;
    void OnStarted() override;
};
