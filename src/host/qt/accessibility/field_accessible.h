// SPDX-License-Identifier: MIT
#pragma once
// The field as assistive technology (a screen reader, over AT-SPI) sees it:
// a window named by its title, holding one piece of static text for each
// label the field paints, which reads the label's caption. The field paints
// its labels itself, so without this they would be pixels and nothing else.
// A caption is read afresh whenever a reader asks, and no change is
// announced: captions are written while a field is set up, before its
// window shows.
namespace host::qt {

class FieldWidget;

// Makes every field window describe itself this way; safe to call again.
void ExposeFieldsToAssistiveTech();

}  // namespace host::qt
