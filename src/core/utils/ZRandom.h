#pragma once

// The game's shared random numbers, drawn from the platform's shared source.
class ZRandom {
public:
    // From 0 up to but excluding 2,147,483,647.
    static int NextRandom();
    // From 0 up to but excluding `max`; a negative `max` throws std::invalid_argument.
    static int NextRandom(int max);
    // From `min` up to but excluding `max`; `min` above `max` throws std::invalid_argument.
    static int NextRandom(int min, int max);
    // From 0 up to but excluding 1.
    static double NextDouble();
};
