"""What the generators share."""


def write_if_changed(path, text):
    """Writes text to path unless the file already holds it, so that an
    unchanged output keeps its time stamp and nothing that includes it is
    rebuilt."""
    try:
        with open(path, encoding='utf-8') as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    with open(path, 'w', encoding='utf-8') as f:
        f.write(text)
