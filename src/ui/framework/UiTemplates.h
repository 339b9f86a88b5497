#pragma once

#include "platform/scene/SceneObject.h"

class TemplateAsset;

#include <string>

// Windows, dialogs and layers are made from object templates named by path, such as "Dialogs/Common_Prompt_Layer".
// A template of the library under that exact name wins; otherwise the template is read from the bundles, where
// paths are stored in lower case under "assets/arts/". An instance holds its template while it lives.
namespace UiTemplates {

// Whether a template of that path can be found.
bool Exists(const std::string& path);
// An active instance under `parent`, or null when the template is missing or fails to build (logged).
Handle<SceneObject> Instantiate(const std::string& path, SceneObject* parent = nullptr);
// An instance from the template's pool (TemplatePools), built from the bundles when the library lacks it; null when
// the template is missing or fails to build (logged). Give it back with TemplatePools::Return.
Handle<SceneObject> TakePooled(const std::string& path, SceneObject* parent = nullptr);

// The same from a template already read from the bundles, which then need not be held: an instance keeps nothing
// of it. The pool is named `name`.
Handle<SceneObject> Build(const TemplateAsset& asset, SceneObject* parent = nullptr);
Handle<SceneObject> TakePooled(const TemplateAsset& asset, const std::string& name, SceneObject* parent = nullptr);

} // namespace UiTemplates
