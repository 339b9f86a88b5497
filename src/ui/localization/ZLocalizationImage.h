#pragma once

#include "platform/scene/Component.h"

#include <string>

template <class T>
class Description;

// Shows the picture of the current language on the canvas image of its object: the picture at ui/title/logo is
// looked for at ui/title/chs/logo while the language is CHS.
class ZLocalizationImage : public Component {
public:
    static void Describe(Description<ZLocalizationImage>& type);

    static Handle<ZLocalizationImage> GetOrCreate(Component& comp, const std::string& text);
    static Handle<ZLocalizationImage> SetPath(Component& comp, const std::string& path);
    void SetImagePath(const std::string& imagePath);
    void OnLanguageChange(std::string lang);

    // The picture's path without the language folder; templates may set it.
    std::string orgImagePath;

protected:
    void OnCreated() override;
    void OnDestroyed() override;
};

// Shows the one child made for the current language: each child's name begins with a language code in upper case.
class ZLocalizationImageRoot : public Component {
public:
    static void Describe(Description<ZLocalizationImageRoot>& type);
    void OnLanguageChange(std::string lang);

protected:
    void OnStarted() override;
    void OnDestroyed() override;
};
