#pragma once
// The fields every Graphic and every Selectable registers, shared by the
// registrations of the concrete widgets (the bases themselves are not types
// a scene can add).

#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

template <class T>
ComponentRegistration<T>& GraphicFields(ComponentRegistration<T>& r) {
    return r.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

template <class T>
ComponentRegistration<T>& SelectableFields(ComponentRegistration<T>& r) {
    return r.Field("interactable", &Selectable::interactable)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("colors", &Selectable::colors);
}
