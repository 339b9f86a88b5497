"""Texts by key and language. English is written first, and every key carries all seven languages of the game:

    TID_BUTTON_OK: {en: "OK", chs: "确定", kr: "확인", jp: "OK", es: "Aceptar", pt: "OK", tr: "Tamam"}

Written as JSON beside the source: texts/common.texts.yaml becomes texts/common.json. The text table StringConfig
(a config table) is held to the same rule, by its columns En, Chs, Kr, Jp, Es, Pt and Tr. After all sources are
read, the build lists every key that lacks a language and fails.
"""
import json

from output import SourceError
from project import load_yaml

SUFFIXES = [".texts.yaml"]
LANGUAGES = ["en", "chs", "kr", "jp", "es", "pt", "tr"]


def note_missing(project, path, line, key, languages):
    """Remembers which of the seven languages a key lacks; `languages` maps a language to its text."""
    lacking = [language for language in LANGUAGES
               if not isinstance(languages.get(language), str) or not languages[language].strip()]
    if lacking:
        if not hasattr(project, "untranslated"):
            project.untranslated = []
        project.untranslated.append((path, line, key, lacking))


def check(project):
    missing = getattr(project, "untranslated", [])
    if missing:
        listing = "; ".join(f"{key} ({', '.join(lacking)}) at line {line}" for _, line, key, lacking in missing)
        path, line = missing[0][0], missing[0][1]
        raise SourceError(path, line, f"{len(missing)} text(s) lack a language: {listing}")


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
