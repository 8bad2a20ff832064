#pragma once
// How AddForce and AddTorque read their argument.

enum class ForceMode {
    Force,           // continuous, N (N·m): changes velocity by F·dt/m over the next step
    Impulse,         // N·s: changes velocity by I/m at once
    Acceleration,    // continuous, m/s² (rad/s²), independent of mass
    VelocityChange,  // m/s (rad/s) at once, independent of mass
};
