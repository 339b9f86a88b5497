"""Texts by key and language. English is written first, and every key carries all seven languages of the game:

    TID_BUTTON_OK: {en: "OK", chs: "确定", kr: "확인", jp: "OK", es: "Aceptar", pt: "OK", tr: "Tamam"}

Written as JSON beside the source: texts/common.texts.yaml becomes texts/common.json. The text table StringConfig
(a config table) is held to the same rule, by its columns En, Chs, Kr, Jp, Es, Pt and Tr. After all sources are
read, the build lists every key that lacks a language and fails.
"""
import json
import re

from output import SourceError
from project import load_yaml

SUFFIXES = [".texts.yaml"]
LANGUAGES = ["en", "chs", "kr", "jp", "es", "pt", "tr"]
# A composite format's placeholder, "{0}" or "{1:00}"; doubled braces are plain braces.
PLACEHOLDER = re.compile(r"\{\{|\}\}|\{(\d+)(?:[,:][^}]*)?\}")


def placeholders(text):
    return sorted({int(number) for number in PLACEHOLDER.findall(text) if number})


def note_missing(project, path, line, key, languages):
    """Remembers which of the seven languages a key lacks, and the first language whose placeholders differ from
    English (it would show a wrong number, or none); `languages` maps a language to its text."""
    lacking = [language for language in LANGUAGES
               if not isinstance(languages.get(language), str) or not languages[language].strip()]
    if lacking:
        if not hasattr(project, "untranslated"):
            project.untranslated = []
        project.untranslated.append((path, line, key, lacking))
    english = placeholders(str(languages.get("en", "")))
    for language in LANGUAGES[1:]:
        if language not in lacking and placeholders(str(languages[language])) != english:
            if not hasattr(project, "misplaced"):
                project.misplaced = []
            project.misplaced.append((path, line, key, language, english, placeholders(str(languages[language]))))
            break


def check(project):
    missing = getattr(project, "untranslated", [])
    if missing:
        listing = "; ".join(f"{key} ({', '.join(lacking)}) at line {line}" for _, line, key, lacking in missing)
        path, line = missing[0][0], missing[0][1]
        raise SourceError(path, line, f"{len(missing)} text(s) lack a language: {listing}")
    for path, line, key, language, english, other in getattr(project, "misplaced", []):
        def shown(numbers):
            return ", ".join(f"{{{n}}}" for n in numbers) or "none"
        raise SourceError(path, line, f"the {language} text of {key} has the placeholders {shown(other)} where "
                                      f"English has {shown(english)}")


def build(source, project):
    document = load_yaml(source.path) or {}
    if not hasattr(document, "line_of"):
        source.fail(1, "a text file maps keys to texts by language")
    texts = {}
    for key, languages in document.items():
        line = document.line_of(key)
        if not isinstance(languages, dict) or not isinstance(languages.get("en"), str):
            source.fail(line, f"the text '{key}' needs an English text under 'en'")
        texts[str(key)] = {str(language): str(text) for language, text in languages.items()}
        note_missing(project, source.path, line, str(key), texts[str(key)])
        project.provide(source, "text", str(key), line)
    project.output(source, source.relative[: -len(".texts.yaml")] + ".json",
                   json.dumps(texts, ensure_ascii=False, indent=1) + "\n")
