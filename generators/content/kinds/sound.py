"""Sounds synthesised at build time from a short recipe, written as Ogg Vorbis by SoX.

    # A soft click.
    length: 0.05          # seconds
    wave: sine            # sine, triangle, square, sawtooth, pinknoise, brownnoise
    from: 1300            # Hz at the start (noise has no pitch) ...
    to: 650               # ... and at the end
    fade: [0.002, 0.04]   # seconds in, seconds out
    lowpass: 3500         # Hz, optional
    gain: -6              # dB, optional

A music recipe is a sequence of chords and a tune over them, played in a loop. Every note swells in and dies away,
so the piece starts and ends in silence and loops without a seam:

    music:
      tempo: 60                     # beats per minute
      wave: triangle                # of every note; sine by default
      chords:                       # beats, then the notes (all chords have as many notes)
        - [4, C3, G3, E4]
      tune:                         # beats, then a note or "-" for a rest; as many beats as the chords
        - [2, E5]
        - [2, "-"]
    lowpass: 1800
    gain: -14
"""
import re
import subprocess
import tempfile
from pathlib import Path

from project import asset_name, load_yaml

SUFFIXES = [".sound.yaml"]
WAVES = {"sine", "triangle", "square", "sawtooth", "pinknoise", "brownnoise", "whitenoise"}
RATE = 44100


def _number(source, recipe, key, low, high, default=None):
    value = recipe.get(key, default)
    if not isinstance(value, (int, float)) or isinstance(value, bool) or not low <= value <= high:
        source.fail(recipe.line_of(key), f"'{key}' must be a number from {low} to {high}")
    return value


NOTE = re.compile(r"^([A-G])([#b]?)([0-8])$")
SEMITONES = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
LONGEST_MUSIC = 240


def _frequency(source, line, name):
    match = NOTE.match(str(name))
    if not match:
        source.fail(line, f"'{name}' is not a note such as C4, F#3 or Bb2")
    letter, accidental, octave = match.groups()
    semitone = SEMITONES[letter] + {"#": 1, "b": -1, "": 0}[accidental] + 12 * (int(octave) - 4)
    return 440 * 2 ** (semitone / 12)


def _steps(source, music, key):
    steps = music.get(key)
    if not isinstance(steps, list) or not steps:
        source.fail(music.line_of(key) if key in music else music.line_of("tempo"), f"'{key}' is a list of steps")
    line = music.line_of(key)
    for step in steps:
        if not isinstance(step, list) or len(step) < 2 or not isinstance(step[0], (int, float)) or step[0] <= 0:
            source.fail(line, f"a step of '{key}' is [beats, note...]")
    return steps, line


def _build_music(source, project, recipe):
    music = recipe["music"]
    if not hasattr(music, "line_of"):
        source.fail(recipe.line_of("music"), "'music' is a mapping")
    tempo = _number(source, music, "tempo", 20, 240)
    wave = music.get("wave", "sine")
    if wave not in WAVES or wave.endswith("noise"):
        source.fail(music.line_of("wave") if "wave" in music else recipe.line_of("music"), f"unknown wave '{wave}'")
    chords, chords_line = _steps(source, music, "chords")
    tune, tune_line = _steps(source, music, "tune")
    if len({len(chord) for chord in chords}) != 1:
        source.fail(chords_line, "every chord has as many notes")
    beat = 60 / tempo
    chord_beats = sum(chord[0] for chord in chords)
    if abs(sum(step[0] for step in tune) - chord_beats) > 1e-6:
        source.fail(tune_line, f"the tune lasts as many beats as the chords ({chord_beats})")
    if chord_beats * beat > LONGEST_MUSIC:
        source.fail(chords_line, f"music lasts at most {LONGEST_MUSIC} seconds")
    # One voice per note of the chords, and the tune: each a list of (seconds, Hz or None for a rest).
    voices = [[(chord[0] * beat, _frequency(source, chords_line, chord[i])) for chord in chords]
              for i in range(1, len(chords[0]))]
    voices.append([(step[0] * beat, None if step[1] == "-" else _frequency(source, tune_line, step[1]))
                   for step in tune])
    lowpass = _number(source, recipe, "lowpass", 50, 20000) if "lowpass" in recipe else None
    gain = _number(source, recipe, "gain", -60, 0, -14)

    def sox(*arguments):
        result = subprocess.run(["sox", *map(str, arguments)], capture_output=True, text=True)
        if result.returncode != 0:
            source.fail(1, f"sox: {result.stderr.strip()}")

    def synthesise(target):
        with tempfile.TemporaryDirectory() as folder:
            folder = Path(folder)
            tracks = []
            for v, voice in enumerate(voices):
                notes = []
                for n, (seconds, hertz) in enumerate(voice):
                    note = folder / f"v{v}n{n}.wav"
                    if hertz is None:
                        sox("-n", "-r", RATE, "-c", 1, note, "trim", 0, seconds)
                    else:
                        # A soft swell and a long fall, ending silent before the next note.
                        rise, fall = min(0.08, seconds / 4), min(seconds * 0.6, 1.6)
                        sox("-n", "-r", RATE, "-c", 1, note, "synth", seconds, wave, f"{hertz:.3f}",
                            "fade", "q", rise, seconds, fall)
                    notes.append(note)
                track = folder / f"v{v}.wav"
                sox(*notes, track)
                tracks.append(track)
            ogg = target.with_name(target.name + ".ogg")
            mix = ["-m", *tracks] if len(tracks) > 1 else tracks
            sox(*mix, "-C", 3, ogg, *(["lowpass", lowpass] if lowpass else []), "gain", "-n", gain)
            ogg.replace(target)

    data = project.cached(["music", 1, wave, tempo, lowpass, gain, repr(voices)], synthesise)
    project.output(source, source.relative[: -len(".sound.yaml")] + ".ogg", data)
    project.provide(source, "sound", asset_name(source.relative))


def build(source, project):
    recipe = load_yaml(source.path)
    if not hasattr(recipe, "line_of"):
        source.fail(1, "a sound recipe is a mapping")
    if "music" in recipe:
        _build_music(source, project, recipe)
        return
    length = _number(source, recipe, "length", 0.005, 10)
    wave = recipe.get("wave", "sine")
    if wave not in WAVES:
        source.fail(recipe.line_of("wave"), f"unknown wave '{wave}'")
    start = _number(source, recipe, "from", 20, 20000, 440)
    end = _number(source, recipe, "to", 20, 20000, start)
    fade = recipe.get("fade", [0.002, length / 2])
    if not isinstance(fade, list) or len(fade) != 2:
        source.fail(recipe.line_of("fade"), "'fade' is [seconds in, seconds out]")
    gain = _number(source, recipe, "gain", -60, 0, -6)
    command = ["sox", "-n", "-r", str(RATE), "-c", "1", "-C", "3", None,
               "synth", str(length), wave, *([] if wave.endswith("noise") else [f"{start}-{end}"]),
               "fade", "q", str(fade[0]), str(length), str(fade[1])]
    if "lowpass" in recipe:
        command += ["lowpass", str(_number(source, recipe, "lowpass", 50, 20000))]
    command += ["gain", str(gain)]

    def synthesise(target):
        # SoX names the format after the suffix, so it writes through a name of its liking.
        ogg = target.with_name(target.name + ".ogg")
        result = subprocess.run([str(ogg) if part is None else part for part in command],
                                capture_output=True, text=True)
        if result.returncode != 0:
            source.fail(1, f"sox: {result.stderr.strip()}")
        ogg.replace(target)

    data = project.cached(["sound", 1, *[part for part in command if part is not None]], synthesise)
    project.output(source, source.relative[: -len(".sound.yaml")] + ".ogg", data)
    project.provide(source, "sound", asset_name(source.relative))
