#pragma once
// Lets a button show or hide the object it sits on (a dialog closing itself,
// a panel opened by a button elsewhere) through a binding in the scene file:
//   {"target": "Canvas/ObjDialoguebg", "component": "ObjectActivator", "op": "SetActive", "arg": false}

#include "engine/core/Behaviour.h"

class ObjectActivator : public Behaviour {
public:
    void SetActive(bool value);
    void Show() { SetActive(true); }
    void Hide() { SetActive(false); }
    void Toggle();
};
