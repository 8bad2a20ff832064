#pragma once
// Finds a scene object from the way a script names it: its path from the
// scene root ("Canvas/Panel/OK") or any suffix of that path that only one
// object of the loaded scenes ends with ("OK", "Panel/OK"). Inactive objects
// are found too; the caller decides what it may do with them.

#include <string>
#include <vector>

class GameObject;

class ObjectFinder {
public:
    struct Result {
        GameObject* object = nullptr;  // null when missing or ambiguous
        std::string error;             // says why, with the candidates
    };

    static Result Find(const std::string& path);
    // Every object of the loaded scenes, the surviving scene last, in scene order.
    static std::vector<GameObject*> AllObjects();
    // Full paths of these objects for a message, each with its scene when it
    // is not the active one.
    static std::string Describe(const std::vector<GameObject*>& objects, std::size_t limit = 12);
};
