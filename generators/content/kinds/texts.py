"""Texts by key and language. Every key has an English text; the other languages may lag behind.

    TID_BUTTON_OK: {en: "OK", de: "OK", fr: "OK"}

Written as JSON beside the source: texts/common.texts.yaml becomes texts/common.json.
"""
import json

from project import load_yaml

SUFFIXES = [".texts.yaml"]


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
        project.provide(source, "text", str(key), line)
    project.output(source, source.relative[: -len(".texts.yaml")] + ".json",
                   json.dumps(texts, ensure_ascii=False, indent=1) + "\n")
