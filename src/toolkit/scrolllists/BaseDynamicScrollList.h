/*
 * Derives the live rows of a long list from a single scroll position. Drags and the motion in
 * OnFrame both go through HandleDragging, which moves and limits the position and then has
 * RefreshAllItemPositionsAndData dispose of the rows that left the window, create the ones that
 * entered it and place them. Setup has to supply a provider first; without one the refresh does
 * nothing and the range is 0. The cache maps a data index to its live item, which goes back to the
 * provider when it is dropped.
 */
#pragma once

#include "core/logs/ZLogger.h"
#include "platform/base/Signal.h"
#include "platform/base/Time.h"
#include "platform/canvas/PointerHandlers.h"
#include "platform/canvas/RectTransform.h"
#include "platform/scene/Component.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

// An item of a dynamic list: its rectangle is what the list places.
class IDynamicListItem {
public:
    virtual ~IDynamicListItem() = default;
    virtual RectTransform& GetRectTransform() = 0;
};

// Makes and disposes of a dynamic list's items; it may ask the list to drop one through DisposeRequest.
template <class T>
class IDynamicListProvider {
public:
    virtual ~IDynamicListProvider() = default;
    // Read anew at each refresh, so a changed count shows after ForceRefresh.
    virtual int32_t Count() const = 0;
    // An empty handle is allowed: the list leaves a gap at that index and asks again at the next
    // refresh.
    virtual Handle<T> CreateItem(int32_t index) = 0;
    virtual void DisposeItem(const Handle<T>& item) = 0;
    // Carries the data index of the item to drop; an index with no live item is ignored.
    Signal<int32_t> DisposeRequest;
};

// A virtualised vertical list: only the window of items in view is alive, recycled through the provider, and the
// list scrolls them itself with dragging, inertia and elastic ends.
template <class T>
class BaseDynamicScrollList : public Component, public PointerDownHandler, public DragHandler {
public:
    Vec2 _zeroItemPositionOffset{0};
    // Divides the position to find the first row, so it must be above zero.
    float _itemHeight = 30;
    int32_t _maxConcurrentItems = 10;
    // Rows that stay in the window at the very end of the list; ListRange takes them off the
    // scrollable length.
    int32_t _minConcurrentItems = 3;
    // Limits how far inertia moves the list in one frame, since velocity is a distance per step
    // and not per second.
    float _maxIneriaVelocity = 20;
    // Speed lost per second: at 0.4, a frame of 0.05 s takes 0.02 off the step.
    float _inertiaDecceleration = 0.4f;
    bool _inertia = true;
    // How far the list can be pulled past either end. It has to stay below _itemHeight, which
    // OnFrame enforces.
    float _elasticEdgeRange = 10;
    float _elasticForce = 3;

    static void Describe(Description<BaseDynamicScrollList>& type) {
        type.Field("_zeroItemPositionOffset", &BaseDynamicScrollList::_zeroItemPositionOffset)
            .Field("_itemHeight", &BaseDynamicScrollList::_itemHeight)
            .Field("_maxConcurrentItems", &BaseDynamicScrollList::_maxConcurrentItems)
            .Field("_minConcurrentItems", &BaseDynamicScrollList::_minConcurrentItems)
            .Field("_maxIneriaVelocity", &BaseDynamicScrollList::_maxIneriaVelocity)
            .Field("_inertiaDecceleration", &BaseDynamicScrollList::_inertiaDecceleration)
            .Field("_inertia", &BaseDynamicScrollList::_inertia)
            .Field("_elasticEdgeRange", &BaseDynamicScrollList::_elasticEdgeRange)
            .Field("_elasticForce", &BaseDynamicScrollList::_elasticForce);
    }

    virtual void Setup(std::shared_ptr<IDynamicListProvider<T>> provider) {
        // The old items must go back to the provider that made them, so this comes before the new
        // one is stored. The scroll position is kept; SnapToTop resets it.
        Clear();
        this->provider = std::move(provider);
        RefreshAllItemPositionsAndData();
    }

    void ForceRefresh() { RefreshAllItemPositionsAndData(); }

    void SnapToTop() {
        position = 0;
        offset = 0;
        velocity = 0;
        RefreshAllItemPositionsAndData();
    }

    void Clear() {
        if (provider) {
            for (auto& [index, item] : cache)
                provider->DisposeItem(item);
            // The provider is shared and may outlive the list, so it must not keep a listener to
            // it.
            provider->DisposeRequest.RemoveListener({this, &BaseDynamicScrollList::RemoveItem});
        }
        cache.clear();
        provider = nullptr;
    }

    bool IsDragging() const { return dragging; }
    bool IsScrolling() const { return velocity != 0; }

    void OnPointerDown(PointerData& pointer) override { velocity = 0; }

    // A drag begins once the pointer is past the threshold, but the list follows it from the press, so that it does
    // not trail the finger by the threshold.
    void OnBeginDrag(PointerData& pointer) override {
        velocity = 0;
        dragging = true;
        lastPointer = pointer.pressPosition;
    }

    void OnDrag(PointerData& pointer) override {
        dragging = true;
        HandleDragging(pointer.position.y - lastPointer.y);
        lastPointer = pointer.position;
    }

    void OnEndDrag(PointerData& pointer) override { dragging = false; }

    // What the list shows now, for its owner and tests.
    float VirtualPosition() const { return position; }
    float FirstItemOffset() const { return offset; }
    int32_t FirstVisibleIndex() const { return firstVisible; }
    const std::map<int32_t, Handle<T>>& LiveItems() const { return cache; }

    // The largest position at rest: 100 items of height 30 with 3 kept in view give 3000 - 90 =
    // 2910. A list shorter than that minimum gives 0 and cannot scroll.
    float ListRange() const {
        if (!provider)
            return 0;
        return std::max(0.f, _itemHeight * static_cast<float>(provider->Count()) -
                                 _itemHeight * static_cast<float>(_minConcurrentItems));
    }

    void HandleDragging(float delta) {
        // The last step doubles as the speed, so a released drag glides on at the pace of its
        // final move.
        velocity = delta;
        const float old = offset;
        position += delta;
        const float range = ListRange();
        // Inside the range the offset wraps into one row height, also when moving back: offset 10
        // and delta -25 give -15, then 15 with rows of 30. Past an end it follows the position, so
        // at -5 it is -5 and a gap opens before the first row.
        if (position >= 0 && position <= range)
            offset = std::fmod(std::fmod(old + delta, _itemHeight) + _itemHeight, _itemHeight);
        else
            offset = std::fmod(position, _itemHeight);
        // Past the elastic edge the position is held there: with an edge of 10, -14 becomes -10.
        // The range is a whole number of rows, so at the far end the offset is the edge range
        // itself.
        if (position < -_elasticEdgeRange) {
            offset = position = -_elasticEdgeRange;
            velocity = 0;
        } else if (position > range + _elasticEdgeRange) {
            offset = _elasticEdgeRange;
            position = range + _elasticEdgeRange;
            velocity = 0;
        }
        RefreshAllItemPositionsAndData();
    }

protected:
    void OnFrame() override {
        if (dragging)
            return;
        const float frame = Time::Delta();
        // Without inertia nothing carries a released list on, so the elasticity below takes it at once.
        if (!_inertia)
            velocity = 0;
        if (_inertia && IsScrolling()) {
            const float speed =
                std::clamp(std::fabs(velocity) - _inertiaDecceleration * frame, 0.f, _maxIneriaVelocity);
            // Moving sets the velocity, and an end's edge zeroes it, so that inertia stops there and the
            // elasticity below takes over.
            HandleDragging(speed == 0 ? 0.f : std::copysign(speed, velocity));
        }
        // Asked again because the inertia step may just have brought the velocity to zero; the
        // elastic pull then starts in the same frame.
        if (IsScrolling())
            return;
        // The share of the overshoot taken back in this frame. At position -10, a frame of 0.1 s
        // and a force of 3 give 0.3, a step of 3 and a new position of -7. The limit of 1 keeps a
        // long frame from carrying the list beyond the end.
        const float k = std::min(frame * _elasticForce, 1.f);
        // An edge smaller than a row keeps position / _itemHeight above -1, which truncates to 0,
        // so the first index does not turn negative.
        if (_elasticEdgeRange >= _itemHeight) {
            ZLogger::CustomFormat("BaseDynamicScrollList: Elastic Edge Range cannot be bigger than item height.",
                                  LogLevel::Error);
            _elasticEdgeRange = std::max(0.f, _itemHeight - 1);
        }
        const float range = ListRange();
        if (position < 0)
            HandleDragging(k * (0 - position));
        else if (position > range)
            HandleDragging(k * (range - position));
        // HandleDragging stored the elastic step as velocity; left there, it would count as
        // inertia in the next frame.
        velocity = 0;
    }

    void OnDestroyed() override { Clear(); }

private:
    void RemoveItem(int32_t index) {
        const auto found = cache.find(index);
        if (found == cache.end())
            return;
        // A copy, because erasing the entry destroys the handle that found refers to. The refresh
        // afterwards asks for a new item if the index is still in the window.
        const Handle<T> item = found->second;
        cache.erase(found);
        provider->DisposeItem(item);
        RefreshAllItemPositionsAndData();
    }

    void RefreshAllItemPositionsAndData() {
        if (!provider)
            return;
        // The local pointer keeps the provider alive should one of its calls lead to Clear. The
        // listener is off during the refresh, so a DisposeRequest sent from CreateItem or
        // DisposeItem cannot change the cache in the middle of the loops.
        const std::shared_ptr<IDynamicListProvider<T>> source = provider;
        source->DisposeRequest.RemoveListener({this, &BaseDynamicScrollList::RemoveItem});
        const int32_t count = source->Count();
        const int32_t oldFirst = firstVisible;
        const int32_t newFirst = static_cast<int32_t>(position / _itemHeight);
        // The rows left from the first one on, limited by the live maximum and the count: 100
        // items with the first at 97 show 3.
        const int32_t shown = std::max(0, std::min({count - newFirst, _maxConcurrentItems, count}));
        // The cached rows lie in the window of the previous refresh, so searching that window
        // finds the ones that dropped out.
        for (int32_t index = oldFirst; index < oldFirst + _maxConcurrentItems; ++index) {
            if (index >= newFirst && index < newFirst + shown)
                continue;
            if (const auto found = cache.find(index); found != cache.end()) {
                const Handle<T> item = found->second;
                cache.erase(found);
                source->DisposeItem(item);
            }
        }
        firstVisible = newFirst;
        for (int32_t i = 0; i < shown; ++i) {
            const int32_t index = newFirst + i;
            // The lookup inserts an empty handle for a new index; it is taken out again when the
            // provider makes no item.
            Handle<T>& item = cache[index];
            if (!item) {
                item = source->CreateItem(index);
                if (!item) {
                    cache.erase(index);
                    continue;
                }
                item->GetRectTransform().GetObject()->SetParent(GetObject(), Keep::Local);
            }
            // Rows hang below the list's origin: with offset 10 and height 30 the first three lie
            // at -20, -50 and -80, before the configured offset is added.
            item->GetRectTransform().anchoredPosition = {_zeroItemPositionOffset.x,
                                                         offset - static_cast<float>(i + 1) * _itemHeight +
                                                             _zeroItemPositionOffset.y};
        }
        source->DisposeRequest.AddListener({this, &BaseDynamicScrollList::RemoveItem});
    }

    std::shared_ptr<IDynamicListProvider<T>> provider;
    std::map<int32_t, Handle<T>> cache;
    Vec2 lastPointer{0};
    float velocity = 0;
    bool dragging = false;
    int32_t firstVisible = 0;
    float offset = 0;
    // Distance scrolled from the top. Position 70 with rows of 30 means first index 2 and offset
    // 10.
    float position = 0;
};
