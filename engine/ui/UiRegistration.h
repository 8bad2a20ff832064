#pragma once
// Starts the registration of a concrete widget with the fields every Graphic
// or every Selectable has (the bases themselves are not types a scene can
// add); the caller adds its own and commits.

#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

template <class T>
ComponentRegistration<T> GraphicRegistration(const char* name) {
    ComponentRegistration<T> r(name);
    r.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
    return r;
}

template <class T>
ComponentRegistration<T> SelectableRegistration(const char* name) {
    ComponentRegistration<T> r(name);
    r.Field("interactable", &Selectable::interactable)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("colors", &Selectable::colors);
    return r;
}
