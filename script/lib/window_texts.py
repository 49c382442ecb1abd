"""Reads the game's window through the accessibility bus, as a screen reader finds it.

  window_texts.py read            prints every control, one line each:
                                  role|name|description|text|key binding
  window_texts.py translate PO    reads such lines on stdin and prints them in the words of the
                                  gettext catalog PO, as the window in that language must read
  window_texts.py press NAME      presses the push button named NAME, wherever the window's
                                  direction puts it
"""

import json
import re
import sys


def read():
    import pyatspi

    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.name != 'korvo':
            continue
        for frame in app:
            lines = []
            walk(frame, lines)
            print('\n'.join(lines))
            return 0
    print('window_texts: no application named korvo on the accessibility bus', file=sys.stderr)
    return 1


def press(name):
    import pyatspi

    def find(node):
        if node.getRoleName() == 'push button' and node.name == name:
            return node
        for child in node:
            found = find(child)
            if found:
                return found
        return None

    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.name != 'korvo':
            continue
        button = find(app)
        if button:
            button.queryAction().doAction(0)
            return 0
    print(f'window_texts: no push button named {name} in korvo', file=sys.stderr)
    return 1


def walk(node, lines):
    try:
        text = node.queryText().getText(0, -1)
    except NotImplementedError:
        text = ''
    try:
        binding = node.queryAction().getKeyBinding(0) if node.queryAction().nActions else ''
    except NotImplementedError:
        binding = ''
    lines.append('|'.join([node.getRoleName(), node.name, node.description, text, binding]))
    for child in node:
        walk(child, lines)


def catalog(path):
    """The catalog's translations: English to translated, the header left out."""
    entries = {}
    for block in re.split(r'\n\n+', open(path, encoding='utf-8').read()):
        strings = {}
        key = None
        for line in block.splitlines():
            match = re.match(r'(msgid|msgstr) (".*")$', line)
            if match:
                key = match.group(1)
                strings[key] = json.loads(match.group(2))
            elif line.startswith('"') and key:
                strings[key] += json.loads(line)
        if strings.get('msgid') and strings.get('msgstr'):
            entries[strings['msgid']] = strings['msgstr']
    return entries


def translator(entries):
    shown = {}
    for english, translated in entries.items():
        shown[english] = translated
        # A screen reader is told a text with its runs of spaces made one.
        shown[' '.join(english.split())] = ' '.join(translated.split())
        # A button shows its caption without the access key's mark, and binds Alt+ that key.
        if '&' in english:
            shown[english.replace('&', '')] = translated.replace('&', '')
            letter = lambda text: text[text.index('&') + 1].upper()
            shown['Alt+' + letter(english)] = 'Alt+' + letter(translated)
    templates = [(re.compile('^' + '(.*)'.join(map(re.escape, english.split('%s'))) + '$'), translated)
                 for english, translated in entries.items() if '%s' in english]

    def translate(field):
        if field in shown:
            return shown[field]
        for pattern, translated in templates:
            match = pattern.match(field)
            if match:
                return translated.replace('%s', match.group(1))
        return field

    return translate


def translate(path):
    say = translator(catalog(path))
    for line in sys.stdin.read().splitlines():
        print('|'.join(say(field) for field in line.split('|')))
    return 0


if __name__ == '__main__':
    if sys.argv[1:] == ['read']:
        sys.exit(read())
    if len(sys.argv) == 3 and sys.argv[1] == 'translate':
        sys.exit(translate(sys.argv[2]))
    if len(sys.argv) == 3 and sys.argv[1] == 'press':
        sys.exit(press(sys.argv[2]))
    print(__doc__, file=sys.stderr)
    sys.exit(2)
