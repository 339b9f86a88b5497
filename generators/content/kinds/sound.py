"""Sounds synthesised at build time from a short recipe, written as Ogg Vorbis by SoX.

    # A soft click.
    length: 0.05          # seconds
    wave: sine            # sine, triangle, square, sawtooth, pinknoise, brownnoise
    from: 1300            # Hz at the start (noise has no pitch) ...
    to: 650               # ... and at the end
    fade: [0.002, 0.04]   # seconds in, seconds out
    lowpass: 3500         # Hz, optional
    gain: -6              # dB, optional
"""
import subprocess

from project import asset_name, load_yaml

SUFFIXES = [".sound.yaml"]
WAVES = {"sine", "triangle", "square", "sawtooth", "pinknoise", "brownnoise", "whitenoise"}
RATE = 44100


def _number(source, recipe, key, low, high, default=None):
    value = recipe.get(key, default)
    if not isinstance(value, (int, float)) or isinstance(value, bool) or not low <= value <= high:
        source.fail(recipe.line_of(key), f"'{key}' must be a number from {low} to {high}")
    return value


def build(source, project):
    recipe = load_yaml(source.path)
    if not hasattr(recipe, "line_of"):
        source.fail(1, "a sound recipe is a mapping")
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
