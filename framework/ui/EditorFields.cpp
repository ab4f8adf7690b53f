/*
 * Reports every unset field rather than stopping at the first, so one run shows all that a
 * template's builder left out.
 */
#include "framework/ui/EditorFields.h"

#include <string>

#include "engine/Console.h"

bool CheckEditorFields(std::string_view templateName, std::initializer_list<EditorField> fields) {
    bool complete = true;
    for (const auto& field : fields) {
        if (field.set) continue;
        complete = false;
        Console::Error("template \"" + std::string(templateName) + "\" left the editor-set field \"" + field.name +
                       "\" unset");
    }
    return complete;
}
