#pragma once

#include "match3/rules/ZEraseDefine.h"
#include "match3/rules/board/ZCoordinate.h"
#include "match3/session/IEraseHud.h"
#include "platform/base/Callback.h"
#include "platform/base/Geometry.h"
#include "platform/base/Object.h"
#include "platform/base/Ref.h"
#include "platform/tween/Tween.h"

#include <array>
#include <string>
#include <vector>

class IEraseAnim;
class SceneObject;
class ZEraseElement;
class ZEraseElementView;
class ZEraseFlow;
class ZEraseMap;
class ZEraseMapBoard;
class ZEraseRuntimeData;

// The one factory of the classic mode's effect animations. The rules call it when they decide an effect and queue
// what it gives on the board's player; a headless factory (the bot, scripted tests) gives nothing and does nothing,
// so the same rule code runs with and without views. Here are the conventions and the machinery that every family
// of effects shares: effect objects with a lifetime, view creation and release, the common shrink-away, erase and
// change with a named effect, the flight of a collected piece to its goal, sounds and the HUD's counters.
class ZPredefinedAnim : public Object {
public:
    using FxStep = Callback<void(SceneObject& fx)>;

    ZPredefinedAnim(Handle<ZEraseMapBoard> mapBoard, bool isBot);

    // For each session, and for each page that starts.
    void Init(IEraseHud* ui, Ref<ZEraseRuntimeData> runtime);
    void SetCurrentMap(Ref<ZEraseMap> map);

    void PlayAudio(const std::string& audioName) const;
    void IncreaseTargetDisplay(ZLvTarget target) const;
    void IncreaseTargetNeedDisplay(ZLvTarget target) const;
    void IncreaseCurrencyDisplay(const Ref<ZEraseElement>& erase) const;
    Ref<IEraseAnim> FlyToCurrency(const Ref<ZEraseElement>& e) const;
    // A piece flies off when it counts for a goal that is still shown, sand, spreading sand and jam aside.
    bool NeedFlyTarget(const Ref<ZEraseElement>& e) const;
    Ref<IEraseAnim> FlyToTarget(const Ref<ZEraseElement>& e, bool removeOldView);
    Ref<IEraseAnim> FlyToTarget(const Ref<ZEraseElement>& e, bool removeOldView, Vec3 birthPos);
    Ref<IEraseAnim> FlyToTarget(const Ref<ZEraseElement>& e, bool removeOldView, Vec3 birthPos,
                                const std::string& fxName);
    // Shows the effect at the cell for `duration` seconds after `delay`, then gives it back to the pool.
    void FxWithDuration(const std::string& fxName, const ZCoordinate& co, float duration, float delay,
                        FxStep onBegin = {}, FxStep onFinish = {});
    void TweenDelay(Action callback, float duration) const;
    Handle<ZEraseElementView> CreateElementView(const Ref<ZEraseElement>& e);
    void ReleaseElementView(const Ref<ZEraseElement>& e);
    void AppendCommonErase(const Ref<ZEraseElement>& e, const SequenceHandle& sequence);
    std::vector<Ref<IEraseAnim>> EraseWithFx(const Ref<ZEraseElement>& e, const std::string& fxName, float eraseDelay,
                                             const std::string& soundName);
    std::vector<Ref<IEraseAnim>> ModifyWithFx(const Ref<ZEraseElement>& oldElement,
                                              const Ref<ZEraseElement>& newElement, const std::string& fxName,
                                              float delay, const std::string& soundName);
    std::vector<Ref<IEraseAnim>> SimpleModify(const Ref<ZEraseElement>& oldElement,
                                              const Ref<ZEraseElement>& newElement, float delay);

    // The player's own moves, and matched pieces merging into a new special
    Ref<IEraseAnim> Swap(const Ref<ZEraseElement>& e, bool isFrom, bool checkEnd);
    Ref<IEraseAnim> SwapEffect(const Ref<ZEraseElement>& e, bool horizontal);
    Ref<IEraseAnim> SpecialSwapEffect(const ZCoordinate& from, const ZCoordinate& to);
    // Wiggles the piece at once: a pulse when it can be swapped, a rocking otherwise.
    Ref<IEraseAnim> Hint(const Ref<ZEraseElement>& e, bool canSwap);
    std::vector<Ref<IEraseAnim>> CombieToSpecial(const Ref<ZEraseElement>& e, const ZCoordinate& to);
    std::vector<Ref<IEraseAnim>> CombieErase(const Ref<ZEraseElement>& element);
    std::vector<Ref<IEraseAnim>> CombieTurn(const Ref<ZEraseElement>& element, float delay);

    // Pieces and blockers leaving the board
    Ref<IEraseAnim> NormalErase(const Ref<ZEraseElement>& e, float delay, bool isPatternMatch, int32_t combo);
    Ref<IEraseAnim> CoinErase(const Ref<ZEraseElement>& e, bool bonusMode);
    Ref<IEraseAnim> NoEffectErase(const Ref<ZEraseElement>& e, bool immediate);
    std::vector<Ref<IEraseAnim>> StatueErase(const Ref<ZEraseElement>& e);
    Ref<IEraseAnim> BreadCollect(const Ref<ZEraseElement>& e);
    std::vector<Ref<IEraseAnim>> RainBowErase(const Ref<ZEraseElement>& e, int32_t eraseColor, bool erase);
    std::vector<Ref<IEraseAnim>> DishErase(const Ref<ZEraseElement>& e, float delay);
    std::vector<Ref<IEraseAnim>> SandErase(const Ref<ZEraseElement>& e);
    std::vector<Ref<IEraseAnim>> SpreadSandErase(const Ref<ZEraseElement>& e);
    Ref<IEraseAnim> BubbleErase(const Ref<ZEraseElement>& e);

    // A piece turning into another: the change callbacks of an effect response
    std::vector<Ref<IEraseAnim>> ModifyHanoi(const Ref<ZEraseElement>& oldElement, const Ref<ZEraseElement>& newElement,
                                             float delay);
    std::vector<Ref<IEraseAnim>> ModifyCirrus(const Ref<ZEraseElement>& oldElement,
                                              const Ref<ZEraseElement>& newElement, float delay);
    std::vector<Ref<IEraseAnim>> ModifyBulb(const Ref<ZEraseElement>& oldElement, const Ref<ZEraseElement>& newElement,
                                            float delay);
    std::vector<Ref<IEraseAnim>> ModifyJelly(const Ref<ZEraseElement>& oldElement, const Ref<ZEraseElement>& newElement,
                                             float delay);
    std::vector<Ref<IEraseAnim>> ModifyIce(const Ref<ZEraseElement>& oldElement, const Ref<ZEraseElement>& newElement,
                                           float delay);
    std::vector<Ref<IEraseAnim>> ModifyStone(const Ref<ZEraseElement>& oldElement, const Ref<ZEraseElement>& newElement,
                                             float delay);
    std::vector<Ref<IEraseAnim>> ModifyStatue(const Ref<ZEraseElement>& oldElement,
                                              const Ref<ZEraseElement>& newElement, float delay);
    std::vector<Ref<IEraseAnim>> ModifyBooster(const Ref<ZEraseElement>& oldElement,
                                               const Ref<ZEraseElement>& newElement, float delay);
    std::vector<Ref<IEraseAnim>> SandLevelDown(const Ref<ZEraseElement>& oldElement,
                                               const Ref<ZEraseElement>& newElement, float delay);
    std::vector<Ref<IEraseAnim>> CollectionGenModify(const Ref<ZEraseElement>& oldElement,
                                                     const Ref<ZEraseElement>& newElement, float delay);
    std::vector<Ref<IEraseAnim>> JamBagModify(const Ref<ZEraseElement>& oldElement,
                                              const Ref<ZEraseElement>& newElement, float delay);
    std::vector<Ref<IEraseAnim>> GiftBoxModify(const Ref<ZEraseElement>& oldElement,
                                               const Ref<ZEraseElement>& newElement, float delay);
    std::vector<Ref<IEraseAnim>> JewelryBoxModify(const Ref<ZEraseElement>& oldElement,
                                                  const Ref<ZEraseElement>& newElement, float delay);
    std::vector<Ref<IEraseAnim>> BonusModeTurnSpecial(const Ref<ZEraseElement>& oldElement,
                                                      const Ref<ZEraseElement>& newElement, float delay);
    // Works at once.
    std::vector<Ref<IEraseAnim>> MagicTurnElement(const Ref<ZEraseElement>& oldElement,
                                                  const Ref<ZEraseElement>& newElement, float delay);

    // Pieces that appear: the generation callbacks of an effect response, and the drop-in
    std::vector<Ref<IEraseAnim>> SimpleGen(const Ref<ZEraseElement>& e, float delay);
    std::vector<Ref<IEraseAnim>> GenJam(const Ref<ZEraseElement>& e, float delay);
    std::vector<Ref<IEraseAnim>> GenSpreadSand(const Ref<ZEraseElement>& e, float delay);
    // Gives a dropping new piece its view, unplaced: the visual drop brings it in.
    Ref<IEraseAnim> DropGen(const Ref<ZEraseElement>& e, bool specialDrop);
    Ref<IEraseAnim> Appearance(const Ref<ZEraseElement>& e, float delay);
    Ref<IEraseAnim> IncreaseEnergy(const Ref<ZEraseElement>& e, float delay);
    Ref<IEraseAnim> Iceberg(const Ref<ZEraseElement>& e, const ZCoordinate& co);

    // Special pieces and their combinations. Line ends may lie off the board: the rockets fly on.
    std::vector<Ref<IEraseAnim>> LineHErase(const Ref<ZEraseElement>& e, const ZCoordinate& leftEnd,
                                            const ZCoordinate& rightEnd, int32_t color, bool removeView, bool hasBomb,
                                            const std::string& fxName);
    std::vector<Ref<IEraseAnim>> LineVErase(const Ref<ZEraseElement>& e, const ZCoordinate& upEnd,
                                            const ZCoordinate& downEnd, int32_t color, bool removeView, bool hasBomb,
                                            const std::string& fxName);
    Ref<IEraseAnim> RocketLineH(const ZCoordinate& center, const ZCoordinate& leftEnd, const ZCoordinate& rightEnd,
                                float delay, int32_t color);
    Ref<IEraseAnim> RocketLineV(const ZCoordinate& center, const ZCoordinate& upEnd, const ZCoordinate& downEnd,
                                float delay, int32_t color);
    std::vector<Ref<IEraseAnim>> LineCross(const Ref<ZEraseElement>& ef, const Ref<ZEraseElement>& et,
                                           const ZCoordinate& leftEnd, const ZCoordinate& rightEnd,
                                           const ZCoordinate& upEnd, const ZCoordinate& downEnd);
    // `edges`: the left and right ends of the three rows, then the lower and upper ends of the three columns.
    std::vector<Ref<IEraseAnim>> ThreeLineErase(const Ref<ZEraseElement>& center, const Ref<ZEraseElement>& other,
                                                const std::array<std::array<int32_t, 3>, 4>& edges);
    std::vector<Ref<IEraseAnim>> BomnErase(const Ref<ZEraseElement>& e);
    Ref<IEraseAnim> SmallCrossErase(const Ref<ZEraseElement>& e);
    Ref<IEraseAnim> SquareErase(const Ref<ZEraseElement>& e);
    Ref<IEraseAnim> Square3x3Erase(const Ref<ZEraseElement>& e);
    std::vector<Ref<IEraseAnim>> SuperBombErase(const Ref<ZEraseElement>& center, const Ref<ZEraseElement>& another);
    // Times in ticks, as the rules computed them.
    std::vector<Ref<IEraseAnim>> MagicErase(const Ref<ZEraseElement>& center, const Ref<ZEraseElement>& magic,
                                            const std::vector<ZCoordinate>& targets,
                                            const std::vector<uint32_t>& delayTimes,
                                            const std::vector<uint32_t>& rayTimes, uint32_t duration);
    std::vector<Ref<IEraseAnim>> FullScreenErase(const Ref<ZEraseElement>& from, const Ref<ZEraseElement>& to);

    // Flights across the board. The reported times are 0 in headless runs.
    Ref<IEraseAnim> FlyPlane(const Ref<ZEraseElement>& e, const std::string& flyFxName, ZCoordinate target,
                             ZEraseFlow& bundle);
    // `duration`: seconds until the plane lands.
    Ref<IEraseAnim> EnergySpade(ZEraseFlow& bundle, ZCoordinate co, float& duration);
    // `delay`: ticks until the piece lands.
    Ref<IEraseAnim> CollectionGen(const Ref<ZEraseElement>& e, const ZCoordinate& co, ZElementName gen,
                                  uint32_t& delay);
    Ref<IEraseAnim> GiftBox(const Ref<ZEraseElement>& e, const ZCoordinate& co, ZElementName gen, uint32_t& delay);
    // Sends one bubble from the machine's cells to each target piece at once; `delay`: seconds of the flights.
    Ref<IEraseAnim> BubbleMachineErase(const Ref<ZEraseElement>& e, const ZEraseMap& map,
                                       const std::vector<Ref<ZEraseElement>>* bubbleTargets, float& delay);
    Ref<IEraseAnim> Hammer(const ZCoordinate& co, float duration);

    // The whole board swirling to its new order, and the pushes of explosions
    Ref<IEraseAnim> Shuffle(const Ref<ZEraseElement>& e);
    Ref<IEraseAnim> ShuffleFx();
    void BombAreaPush(const ZCoordinate& co, int32_t range, float force, float speed, float delay);
    void LinePush(const ZCoordinate& co, ZDirection dir, int32_t len, float speed, int32_t range, float force,
                  float delay, bool includeStart);
    void PushCell(const ZCoordinate& co, Vec2 f, float delay);

    // The goal flight's time over a distance in world units.
    static float FlyTime(float distance);
    // The flight of a collection piece or gift over a distance in board units, in ticks.
    static uint32_t CollectionFlyTicks(float distance);
    static uint32_t BubbleFlyTicks(float distance);

    bool isBot() const;
    const Handle<ZEraseMapBoard>& mapBoard() const;
    IEraseHud* gameUI() const;
    const Ref<ZEraseRuntimeData>& runtimeData() const;
    const Ref<ZEraseMap>& eraseMap() const;

private:
    SceneObject* EffectRoot() const;
    // Both views swap places on screen: the old one goes back to the pool, the new one stands in its cell.
    void SwapViews(const Ref<ZEraseElement>& oldElement, const Ref<ZEraseElement>& newElement);
    // The curled flight of a plane from S to T, in the object's own space or in world space.
    void PlanePath(SceneObject& fx, Vec3 start, Vec3 end, float duration, bool local, bool clockwise);
    // A dish aims a plane at its next plant.
    ZCoordinate DishCorner(const ZEraseMap& map, ZCoordinate co) const;
    std::vector<Ref<IEraseAnim>> ChangeWithFx(const Ref<ZEraseElement>& oldElement,
                                              const Ref<ZEraseElement>& newElement, float delay,
                                              const std::string& fxName, const std::string& soundName);
    // One rocket from `from` to `to`, turned to `heading` degrees, setting off after `delay`.
    void Rocket(const std::string& fxName, const ZCoordinate& from, const ZCoordinate& to, float heading, float delay,
                float flight);
    // The line piece goes: with its blast effect when `hasBomb`.
    void LineStart(const Ref<ZEraseElement>& e, const ZCoordinate& co, bool removeView, bool hasBomb,
                   const std::string& fxName, float rotation);
    // A collection piece or gift leaving its source for cell `co`, carried `flight − early` seconds.
    Ref<IEraseAnim> DropFlight(const Ref<ZEraseElement>& e, const ZCoordinate& co, ZElementName gen, float flight,
                               const std::string& leaveSound, const std::string& leaveFx, float early,
                               const std::string& landSound);
    bool Inside(const ZCoordinate& co) const;

    static std::string ComboSound(int32_t combo);
    // A piece of that name at `co` that is on no board: what a flight or goal shows.
    static Ref<ZEraseElement> Loose(ZElementName name, const ZCoordinate& co);
    // The corner of a dish whose plant goes next, by the dish's level.
    static ZCoordinate DishOffset(int32_t level);
    static std::string SandFx(ZElementName name);
    static void PlayClip(SceneObject* object, const std::string& clip);

    Handle<ZEraseMapBoard> _mapBoard;
    bool _isBot = false;
    EraseHudRef _gameUI;
    Ref<ZEraseRuntimeData> _runtimeData;
    Ref<ZEraseMap> _eraseMap;
};
