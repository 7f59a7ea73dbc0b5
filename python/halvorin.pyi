# The module's types, for editors and type checkers (tests/python compares it with the module).
import os
from typing import Any, ClassVar, Literal

__version__: str

class Symbology:
    """The symbologies draw() knows."""

    CODE128: ClassVar[Symbology]
    CODE39: ClassVar[Symbology]
    EAN13: ClassVar[Symbology]
    EAN8: ClassVar[Symbology]
    PDF417: ClassVar[Symbology]
    UPCA: ClassVar[Symbology]
    UPCE: ClassVar[Symbology]
    ISBN: ClassVar[Symbology]
    GS1_128: ClassVar[Symbology]
    SSCC18: ClassVar[Symbology]
    ITF14: ClassVar[Symbology]
    __members__: ClassVar[dict[str, Symbology]]
    def __init__(self, value: int) -> None: ...
    def __int__(self) -> int: ...
    def __index__(self) -> int: ...
    def __eq__(self, other: object) -> bool: ...
    def __hash__(self) -> int: ...
    @property
    def name(self) -> str: ...
    @property
    def value(self) -> int: ...
    @property
    def title(self) -> str: ...

class Error(Exception):
    number: int
    source: str
    description: str
    detail: str
    position: int | None
    character: str | None
    def __init__(
        self,
        number: int,
        source: str,
        description: str,
        detail: str = ...,
        position: int | None = ...,
        character: str | None = ...,
    ) -> None: ...

class HalvorinWarning(UserWarning):
    kind: str | None
    def __init__(self, message: str, kind: str | None = ...) -> None: ...

class Pdf417Layout:
    @property
    def level(self) -> int: ...
    @property
    def columns(self) -> int: ...
    @property
    def rows(self) -> int: ...
    @property
    def codewords(self) -> int: ...
    @property
    def data_codewords(self) -> int: ...
    @property
    def eci(self) -> int | None: ...
    @property
    def level_lowered(self) -> bool: ...

class Image:
    @property
    def width(self) -> int: ...
    @property
    def height(self) -> int: ...
    @property
    def dpi(self) -> float: ...
    @property
    def scale(self) -> int: ...
    @property
    def module_dots(self) -> int: ...
    @property
    def pdf417(self) -> Pdf417Layout | None: ...
    def png(self) -> bytes: ...
    def svg(self) -> str: ...
    def pdf(self) -> bytes: ...
    def eps(self) -> bytes: ...
    def save(self, path: str | bytes | os.PathLike[str] | os.PathLike[bytes]) -> None: ...
    def to_pil(self) -> Any: ...

def draw(
    symbology: Symbology | str,
    text: str | bytes,
    *,
    caption: bool = False,
    scale: int | None = None,
    bar_height: float | None = None,
    dpi: float = 96.0,
    x_dimension: float | None = None,
    printer_dpi: float = 300.0,
    font: str | None = None,
    font_size: float | None = None,
    quiet_zone: int | Literal['none'] | None = None,
    check_character: bool = False,
    verify: bool = False,
    strict: bool = False,
    encoding: Literal['auto', 'utf8', 'codepage'] = 'auto',
    level: int | None = None,
    columns: int | None = None,
    rows: int | None = None,
    row_height: int | None = None,
    eci: int | None = None,
    add_on: str | None = None,
    bearer_frame: bool = True,
) -> Image: ...
