# Sourced first by the journeys, with the journey's own arguments: the driver and, optionally, a folder for the shots.
# Sets $drive and $shots from them, $here to the journeys' folder, $work to a folder that goes on exit, $out to the
# shots folder (else the work folder), made, and $now to the time the journeys start at.
drive=$1
shots=${2:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out=${shots:-$work}
mkdir -p "$out"
now=1768392000

# Shows what the driver printed and the end of its errors, then fails with the message.
fail() { cat "$work/out"; tail -5 "$work/err"; echo "$1"; exit 1; }

# Script lines: a new player signs in as a guest and waits for the game's logics to start.
guest_signs_in() { printf '%s\n' "until guestButton" "tap guestButton" "until ZGameLogic" "wait 2"; }

# Script lines: the level on screen is won, its reward panel tapped away, and the way home settled.
level_won_and_collected() {
    printf '%s\n' "win" "until Match3RewardPanel" "wait 1" "tap Match3RewardPanel" "wait 4" "settle"
}

# Script lines: a new player on a 1280x720 screen, once signed in, follows the opening stories, buys the sofa's spot and
# places its first style, wins the first level and comes back home to the first guide of the wall's spot.
opening_to_the_wall_guide() {
    printf '%s\n' "tap continue" "wait 1.5" "tap continue" "wait 1.5" "tap continue" "wait 1.5" "tap continue" "wait 3" \
        "tap buttonOk" "wait 3" "tap continue" "wait 3" "tap 100 300" "wait 1" "tap 640 200" "wait 1.5" "tap buy" \
        "wait 2" "tap 122 415" "wait 1" "tap confirmButton" "wait 3" "tap continue" "wait 2" "tap 640 360" "wait 2" \
        "tap 100 400" "wait 1" "tap M3" "wait 6" "win" "tap Match3Win" "wait 3" "tap Match3RewardPanel" "wait 8" \
        "tap continue" "wait 5" "tap BluePrintPanel" "wait 4" "tap continue" "wait 3"
}

# Starts "$work/data" from the save of a player well into the game, which lies beside the driver's scripts, and moves
# $now on to a day after that save's clock.
late_save() {
    cp -r "$here/../drive/late-save" "$work/data"
    now=$((now + 86400))
}

# A new guest on a 1280x720 screen plays the first level from the home screen and wins it, into "$work/data"; the
# driver's output starts "$work/out" and "$work/err". Lines given run after it in the same session.
first_level_won() {
    "$drive" --seed 5 --now $now --size 1280x720 --data-dir "$work/data" >"$work/out" 2>"$work/err" <<SCRIPT ||
$(guest_signs_in)
play
win
settle
$(printf '%s\n' "$@")
SCRIPT
        fail "the first level was not won"
}

# A new guest on a 960x540 screen wins the first level, into "$work/data", and the save tool then moves the player on
# to the level given first, with the tool's options given after it, on the clock of $now + 300.
moved_on_to_level() {
    local level=$1
    shift
    "$drive" --seed 5 --now $now --size 960x540 --data-dir "$work/data" >"$work/out" 2>"$work/err" <<SCRIPT ||
$(guest_signs_in)
play
win
settle
SCRIPT
        fail "the first level was not won"
    "$(dirname "$drive")/dovecroft-save-at-level" --data-dir "$work/data" --level "$level" "$@" --now $((now + 300))
}

# Runs the driver with the options given on the script from standard input, its output into "$work/NAME" and its
# errors into "$work/err"; a run that stops shows the end of both and fails.
drive_into() {
    local name=$1
    shift
    "$drive" "$@" >"$work/$name" 2>"$work/err" || { cat "$work/$name"; tail -20 "$work/err"; exit 1; }
}

# Script lines: a tester's device started in one of the editors signs in as a guest and waits for the editor's
# controls, of which the play test button comes last.
editor_opens() { printf '%s\n' "until guestButton" "tap guestButton" "until 试玩" "wait 1"; }

# An ordinary device, without the tester flag, launched with the drive options given after the pattern, signs in as
# a guest and plays on for a while; the journey fails when a control that the pattern matches is there.
ordinary_device_lacks() {
    local pattern=$1
    shift
    "$drive" "$@" --size 1280x720 --data-dir "$work/plain" >"$work/plain.out" 2>/dev/null <<SCRIPT
until guestButton
tap guestButton
wait 8
state
SCRIPT
    ! grep -q "$pattern" "$work/plain.out" ||
        { cat "$work/plain.out"; echo "an ordinary device has a tester's control"; exit 1; }
}
