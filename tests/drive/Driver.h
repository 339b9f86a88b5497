#pragma once

#include "platform/base/Geometry.h"
#include "platform/base/Object.h"
#include "platform/base/Random.h"
#include "platform/base/Ref.h"

#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Runs the game from a script, one command a line, acting only through pointer and key events fed into the input
// path. A command that cannot be met prints why and stops the script with status 1.
class M3Item;

class ZCoordinate;
class ZEraseMapController;

class Driver {
public:
    Driver(uint64_t seed, std::ostream& out, std::ostream& err);
    ~Driver();

    // Returns the exit status: 0 when every line was met.
    int RunScript(std::istream& script);
    // False, with the reason on the error stream, when the line is unmet.
    bool RunLine(const std::string& line);

private:
    bool Fail(const std::string& why);
    void Frames(int count);
    void Seconds(double seconds);
    void Tap(Vec2 point);
    // "righttap X Y": a click of the mouse's right button.
    void RightTap(Vec2 point);
    // "doubletap NAME": two whole taps on the control within one frame.
    void DoubleTap(Vec2 point);
    // "open NAME": the engine-UI dialog of that template name pushed and initialised as a script opens it, for the
    // older dialogs that nothing in the game opens; the two version notices, which stand in front of the stack, come
    // through the version update event.
    bool OpenDialog(const std::string& name);
    // The classic mode's coin count of a won level and its lost-level banner, which no rule of the mode opens, over
    // the classic level on screen, with that level's session.
    bool OpenClassicDialog(const std::string& name);
    // "popup TYPE": asks the popup queue for that window at its head, as a feature would, for pictures of windows
    // that the player reaches only much later.
    bool RequestPopup(const std::string& type);
    // "board LAYOUT [DIFFICULTY]": a tile board of that layout, made as a level makes it, for looking at a layout
    // before a level uses it. "tile ID": a tap on the screen point of that tile.
    bool BuildBoard(int layoutId, int difficulty);
    bool TapTile(int tileId);
    // "level": the player's next level, asked for as the home screen's play button asks, until its board takes taps.
    bool StartLevel();
    bool AwaitBoard();
    // "win" and "lose": the level on screen played through taps on its tiles to that end; a lost attempt is given up
    // and replayed on the way to a win. The first window of the end stays open.
    bool PlayToWin();
    // After a loss with no energy for the replay: the level left and started again from home, as a player does.
    bool PlayAgainWithoutEnergy();
    // After a lost classic level: its restart window's play, once there is energy for it.
    bool PlayClassicAgain(const Ref<ZEraseMapController>& lost);
    // Waits, as a player does, until there is energy for a level.
    bool AwaitEnergy();
    int PlayerEnergy() const;
    bool PlayToLose();
    bool PlayUntil(const std::vector<std::string>& ends, bool winning);
    // The same for a classic board: swaps by drags on the board, until its level ends. "win page" and "lose page"
    // stop when the page on the board ends (the banner to the next page still shows); "swap" makes the winner's one
    // swap and hands back while the chain it sets off still runs.
    enum class ClassicGoal { Level, Page, Swap };
    bool PlayClassic(bool winning, ClassicGoal goal = ClassicGoal::Level);
    bool DragCells(const ZCoordinate& from, const ZCoordinate& to);
    // "swap X Y X Y": a drag from one cell of the classic board to the next, once the board awaits a swap.
    bool SwapCells(const ZCoordinate& from, const ZCoordinate& to);
    // "classic FILE...": a classic level of those level pages in play order, started as the pre-game's Play starts a
    // level (for one energy), for looking at pieces and playing pages before a level uses them.
    bool ShowClassicPages(const std::vector<std::string>& files);
    bool TapTileAt(const Ref<M3Item>& item);
    // Taps the control until the popup is the one on screen ("" for none).
    bool TapUntilPopup(const std::string& control, const std::string& popup);
    void Drag(Vec2 from, Vec2 to);
    void Back();
    void Type(const std::string& text);
    bool Until(const std::string& name);
    void Monkey(int count);
    // "random N": N inputs of a careless player drawn from the seed: taps on live controls and anywhere, drags, the
    // back key, right taps and waits, weighted towards play: taps on the free tiles of a tile board, swaps on a
    // classic board, and the buttons that start and go on with a level. Unmet at the first error logged or balance
    // below zero, naming the input.
    bool RandomInputs(int count);
    void RandomInput();
    bool RandomBoardInput();
    // What a careless player must never bring about: the first error logged since the run began, or the first of the
    // player's balances (coins, gems, energy, boosters) below zero.
    std::optional<std::string> Fault() const;
    // What waits for the player once nothing else is in the way.
    enum class Awaiting { Home, Board };
    std::optional<Awaiting> WhatAwaits() const;
    // Answers sign-in, stories, tutorial steps and popups until the home or a board awaits the player. A guide that
    // shows with a highlight is followed first, as a player would: its target is tapped, or anywhere for a step that
    // waits for a tap, until no guide stands in the way. That may lead on to a board, as the guide to the play button
    // does; a guide on the board's tiles gets taps on the tiles it names. With a name, it settles until that control
    // can be tapped (a window on the way is then left as it is).
    bool Settle(const std::string& until = "");
    // "guide": one tap where the guide that shows now points, as settle would give it, once the bubble has played
    // itself in, or on the middle of what a guide that lets every touch through highlights; a guide on the board's
    // tiles gets a tap on a tile it names. Unmet when no guide points anywhere within the longest wait.
    bool FollowGuide();
    // What one settle remembers of its answers: the state of the game and the window on top that each was given to.
    // An answer that brought its window back, the same window in the same state after the game stood elsewhere in
    // between, leads round in a circle (a lost level's offer to go on for gems opens the shop, whose close brings the
    // offer back), and so does one given to the same window in the same state over and over: the window's next answer
    // is taken instead. A window that closed and another like it that opened are not the same one: a story after a
    // story takes the same answer.
    class SettleAnswers {
    public:
        // Where the game stands now, as the answers are chosen.
        void See(std::string state, Handle<Object> window);
        // False for an answer that leads round in a circle from here.
        bool MayGive(std::string_view answer);
        void Gave(std::string_view answer);

    private:
        struct Answer {
            std::string state;
            Handle<Object> window;
            std::string answer;
        };
        // An answer given this many times in a row to one window in one state, which never moved, leads nowhere.
        static constexpr int mostAnswersInAStillState = 12;

        bool Here(const Answer& given) const;

        std::vector<Answer> given;
        std::vector<Answer> circles;
        std::string state;
        Handle<Object> window;
    };
    // The window on top: the popup on screen, else the top dialog of either stack.
    static Handle<Object> TopWindow();
    // The first of these answers that can be tapped now and does not lead round in a circle, tapped.
    bool AnswerFirstOf(std::span<const std::string_view> names, SettleAnswers& memory);
    // "play": settles, then the home screen's play button, and settles on the board; where the guide to the play
    // button has led there already, the board it reached.
    bool Play();
    // "room ID" and "furnish STYLE [SPOTS]", for pictures of rooms rather than for playing them: the rooms up to that
    // one opened as if each before it were finished, then that room entered; every spot of the current room, or its
    // first SPOTS in their order, bought with that style placed (its first where it has no such style). Neither pays
    // or asks for coins.
    bool EnterRoom(int roomId);
    bool Furnish(int choice, int spots);
    // Taps the first of these controls that can be tapped now.
    bool TapFirstOf(std::span<const std::string_view> names);
    void PrintState();
    // One JSON list: the texts shown by the active labels whose path ends with this one, in scene order.
    void PrintTexts(const std::string& path);
    // "misfits": one JSON list of the shown texts that a player could not read whole: a text key in place of its
    // text, a character that no font draws, or a text that passes its box even at the smallest size it shrinks to.
    void PrintMisfits();
    // "layout NAME": one JSON line of what the screen shows, for comparing screens of every size: the screen's size
    // and each named part of both UI systems that shows, by its window and its path of names, with the rectangle of
    // it that shows on the screen (pixels from the top-left, cut to the parts that clip it) and whether it takes taps.
    void PrintLayout(const std::string& name);

    RandomSource random;
    std::ostream& out;
    std::ostream& err;
    int errors = 0;
    std::string firstError;
    int observer = 0;
};
