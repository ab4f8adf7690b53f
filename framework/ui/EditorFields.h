#pragma once
// The check a template's object runs in debug builds when it is created: every editor-set field
// that its builder should have filled is named here, and each one left unset is logged as an
// error naming the template and the field. Release builds skip the call (see the callers).
#include <initializer_list>
#include <string_view>

struct EditorField {
    const char* name;
    bool set;
};

// True when every field is set.
bool CheckEditorFields(std::string_view templateName, std::initializer_list<EditorField> fields);
