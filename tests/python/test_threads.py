"""draw() releases the GIL: other threads run Python while it draws, and draws on several threads
at once give what each gives alone.

Observed without timing: with a switch interval far longer than the test, a thread gives up the
GIL only where it blocks or releases it. A counting thread that yields at every step can then
count during a call only if the call released the GIL.
"""
import sys
import threading
import time
from concurrent.futures import ThreadPoolExecutor

import numpy
import pytest

import halvorin
from conftest import read_back


class Counter(threading.Thread):
    def __init__(self):
        super().__init__(daemon=True)
        self.count = 0
        self.stop = False
        self.started = threading.Event()

    def run(self):
        self.started.set()
        while not self.stop:
            self.count += 1
            time.sleep(0)  # gives the GIL to whoever waits for it


@pytest.fixture
def counter():
    interval = sys.getswitchinterval()
    sys.setswitchinterval(1000.0)
    counter = Counter()
    counter.start()
    counter.started.wait()
    try:
        yield counter
    finally:
        counter.stop = True
        counter.join()
        sys.setswitchinterval(interval)


def counted_during(counter, call):
    before = counter.count
    result = call()
    return counter.count - before, result


def test_the_observation_sees_a_call_that_keeps_the_gil(counter):
    # The control: a long call in C that never lets go of the GIL lets the counter count nothing.
    counted, _ = counted_during(counter, lambda: sum(range(3_000_000)))
    assert counted == 0


LONG = "Boarding pass 0042, seat 14C. " * 30


def counted_during_some(counter, call, attempts=5):
    """What the counter counted during one of up to `attempts` calls (0 if during none).

    On a busy machine the counter may not be scheduled at all while one call runs; a call that
    keeps the GIL never lets it count, however often it is made.
    """
    for _ in range(attempts):
        counted, _ = counted_during(counter, call)
        if counted:
            return counted
    return 0


def test_python_runs_on_another_thread_while_draw_draws(counter):
    # Reading a large PDF417 back makes a draw long enough for the counter to run meanwhile.
    def draw():
        return halvorin.draw("pdf417", LONG, scale=8, verify=True)

    assert counted_during_some(counter, draw) > 0


def test_and_while_an_image_makes_its_pixels(counter):
    images = iter([halvorin.draw("pdf417", LONG, scale=8) for _ in range(5)])

    def pixels():
        return numpy.asarray(next(images))  # each image makes its pixels on first use

    assert counted_during_some(counter, pixels) > 0


def test_draws_on_several_threads_at_once_are_each_drawn_alone(counter):
    requests = [("pdf417", LONG + str(i),
                 {"scale": 1 + i % 3, "dpi": 96 + 48 * (i % 2), "verify": True})
                for i in range(8)]
    requests += [("code128", f"Gate {i}", {"caption": True, "scale": 2 + i}) for i in range(8)]
    # A font named by a str made at run time: its UTF-8 is read while the GIL is let go.
    requests += [("code128", f"Seat {i}", {"caption": True, "font": " ".join(["DejaVu", "Sans"]),
                                           "font_size": 8 + i, "x_dimension": 0.25 + 0.05 * i})
                 for i in range(6)]
    alone = [halvorin.draw(s, t, **o).png() for s, t, o in requests]

    def draw(request):
        symbology, text, options = request
        return counted_during(counter, lambda: halvorin.draw(symbology, text, **options))

    with ThreadPoolExecutor(max_workers=4) as pool:
        results = list(pool.map(draw, requests))
    for (symbology, text, _), (counted, image), png in zip(requests, results, alone):
        assert image.png() == png
        assert read_back(image, symbology) == text
    # Which thread takes the GIL a draw lets go is the system's choice: the counter counted
    # during some of them.
    assert sum(counted for counted, _ in results) > 0
