#include "engine/ui/Text.h"

#include "engine/ui/UiRegistration.h"

namespace {
ComponentRegistration<Text> registration("Text");
const bool registered = GraphicFields(registration)
                            .Field("text", &Text::text)
                            .Field("alignment", &Text::alignment)
                            .Field("fontSize", &Text::fontSize)
                            .Field("fontStyle", &Text::fontStyle)
                            .Field("bestFit", &Text::bestFit)
                            .Field("resizeTextMinSize", &Text::resizeTextMinSize)
                            .Field("resizeTextMaxSize", &Text::resizeTextMaxSize)
                            .Field("lineSpacing", &Text::lineSpacing)
                            .Field("richText", &Text::richText)
                            .Commit();
}  // namespace
