/*
 * Registers the Text component and its fields by name, so that scenes can add it; layout and
 * drawing happen elsewhere.
 */
#include "engine/ui/Text.h"

#include "engine/ui/UiRegistration.h"

// GraphicRegistration has already added color and raycastTarget, so only the fields Text declares
// itself are listed here.
template <>
const bool ComponentTable<Text>::registered = GraphicRegistration<Text>("Text")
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
