# SPDX-License-Identifier: Apache-2.0
"""Files written as the tool writes them: whole or not at all."""

import errno
import os
import stat
import tempfile
from typing import Dict, Optional

# The drawings a path's extension names, and their media types.
EXTENSIONS: Dict[str, str] = {".png": "png", ".svg": "svg", ".pdf": "pdf", ".eps": "eps",
                              ".pbm": "pbm", ".txt": "text"}
MIME: Dict[str, str] = {"png": "image/png", "svg": "image/svg+xml", "pdf": "application/pdf",
                        "eps": "application/postscript", "pbm": "image/x-portable-bitmap"}


def kind_of(path: str) -> Optional[str]:
    """The kind of drawing a path's extension names, None for another extension."""
    return EXTENSIONS.get(os.path.splitext(path)[1].lower())


def write_file(path: str, content: bytes) -> None:
    """Writes content to path as the tool writes its files: a new file beside
    the target renamed over it, so that the target is replaced whole or left
    as it was. A symbolic link is followed and stays in place; the replaced
    file's mode (and owner, where the user may) is kept, a new file gets
    0666 less the umask; a device or a pipe is written in place."""
    if _is_special(path):
        try:
            fd = os.open(path, os.O_WRONLY | os.O_CLOEXEC)
            with os.fdopen(fd, "wb") as f:
                f.write(content)
        except OSError as e:
            raise OSError(e.errno, f"cannot write {path}: {e.strerror}", path) from None
        return
    staged = StagedFile(path)
    try:
        staged.file.write(content)
    except OSError as e:
        staged.discard()
        raise OSError(e.errno, f"cannot write {path}: {e.strerror}", path) from None
    except BaseException:
        staged.discard()
        raise
    staged.commit()


class StagedFile:
    """A new file beside path's target, renamed over the target by commit(),
    removed by discard(): the target replaced whole or left as it was, its
    mode kept (write_file's rules)."""

    def __init__(self, path: str) -> None:
        self.path = path
        self.target = _resolve_links(path)
        directory = os.path.dirname(os.path.abspath(self.target))
        try:
            fd, self.temporary = tempfile.mkstemp(dir=directory, prefix=".ecc200-")
        except OSError as e:
            raise OSError(e.errno, f"cannot write {path}: {e.strerror}", path) from None
        self.file = os.fdopen(fd, "wb")
        _keep_mode(fd, self.target)

    def commit(self) -> None:
        try:
            self.file.close()
            os.replace(self.temporary, self.target)
        except OSError as e:
            self.discard()
            raise OSError(e.errno, f"cannot write {self.path}: {e.strerror}", self.path) from None

    def discard(self) -> None:
        self.file.close()
        try:
            os.unlink(self.temporary)
        except FileNotFoundError:
            pass


def _is_special(path: str) -> bool:
    try:
        mode = os.stat(path).st_mode
    except OSError:
        return False
    return not stat.S_ISREG(mode) and not stat.S_ISDIR(mode)


def _resolve_links(path: str) -> str:
    """The file a symbolic link at path leads to, or path itself when it is
    no link or leads nowhere. In a sticky, world-writable directory (/tmp) a
    link is followed only when it is the user's or the directory owner's, as
    the kernel's protected_symlinks has it."""
    current = path
    for _ in range(40):
        try:
            link = os.lstat(current)
        except OSError:
            return path  # leads nowhere
        if not stat.S_ISLNK(link.st_mode):
            return current
        directory = os.path.dirname(current) or "."
        try:
            parent: Optional[os.stat_result] = os.stat(directory)
        except OSError:
            parent = None
        if (parent is not None and parent.st_mode & stat.S_ISVTX and parent.st_mode & stat.S_IWOTH
                and link.st_uid not in (os.geteuid(), parent.st_uid)):
            raise PermissionError(errno.EACCES, f"cannot write {path}: will not follow the link "
                                  f"{current}, another user's in a sticky, world-writable directory",
                                  path)
        try:
            to = os.readlink(current)
        except OSError:
            return path
        current = os.path.join(directory, to)
    raise OSError(errno.ELOOP, f"cannot write {path}: {os.strerror(errno.ELOOP)}", path)


def _keep_mode(fd: int, target: str) -> None:
    """Gives the new file the mode of the regular file it replaces, and its
    owner where the user may; else 0666 less the umask, as a new file gets."""
    try:
        old: Optional[os.stat_result] = os.stat(target)
    except OSError:
        old = None
    if old is None or not stat.S_ISREG(old.st_mode):
        os.fchmod(fd, 0o666 & ~_umask())
        return
    if (old.st_uid, old.st_gid) != (os.geteuid(), os.getegid()):
        try:
            os.fchown(fd, old.st_uid, old.st_gid)
        except OSError:
            pass
    os.fchmod(fd, stat.S_IMODE(old.st_mode))


def _umask() -> int:
    mask = os.umask(0)
    os.umask(mask)
    return mask
