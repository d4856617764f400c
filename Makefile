# The two set-up commands (see README): `make run` and `make test`.
# Both install missing Debian packages first and rebuild only what changed.
BUILD      ?= build
ASAN_BUILD ?= build-asan
CLANG_BUILD ?= build-clang
TSAN_BUILD ?= build-tsan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZERS    ?= json script_parser scene language reply
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=
RUN_ARGS   ?=

.PHONY: all deps configure build run test sanitize clang tsan fuzz bench clean format check-format package

all: build

deps:
	@scripts/install-deps

$(BUILD)/build.ninja: CMakeLists.txt | deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_ARGS)

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/app/stonedelver $(RUN_ARGS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# Address + undefined-behaviour sanitizer build and test run, in its own build tree.
sanitize: deps
	@[ -f $(ASAN_BUILD)/build.ninja ] || cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSTONEDELVER_SANITIZE=ON -DSTONEDELVER_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=0 ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# The same tree built and tested with clang, so code stays portable between compilers; without
# the shared precompiled headers, so that every file must include what it uses.
clang: deps
	@[ -f $(CLANG_BUILD)/build.ninja ] || CXX=clang++ cmake -S . -B $(CLANG_BUILD) -G Ninja -DSTONEDELVER_BENCH=OFF -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON
	cmake --build $(CLANG_BUILD) -j $(JOBS)
	ctest --test-dir $(CLANG_BUILD) --output-on-failure -j $(JOBS)

# Thread-sanitizer build of the platform services (ad network, anti-addiction SDK, their
# stand-ins' threads) and their tests, in its own build tree.
tsan: deps
	@[ -f $(TSAN_BUILD)/build.ninja ] || cmake -S . -B $(TSAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSTONEDELVER_TSAN=ON -DSTONEDELVER_BENCH=OFF
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target test_services test_engine_platform
	TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" $(TSAN_BUILD)/tests/test_services
	TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" $(TSAN_BUILD)/tests/test_engine_platform

# libFuzzer harnesses (clang) of the readers of outside input, run side by side for
# FUZZ_SECONDS each on copies of their seed corpora in fuzz/corpus/; one summary line each.
fuzz: deps
	@[ -f $(FUZZ_BUILD)/build.ninja ] || CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DSTONEDELVER_FUZZ=ON -DSTONEDELVER_TESTS=OFF -DSTONEDELVER_BENCH=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers
	fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZERS)

# Every benchmark beside its floor (a bare SDL program, a bare sqlite3 write) in one table.
bench: build
	@python3 bench/table.py $(BUILD) --min-time 0.2

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i

# Fails, naming each file and line, when a tracked source differs from .clang-format.
check-format: deps
	git ls-files '*.h' '*.cpp' | xargs clang-format --dry-run -Werror

# The Debian package (dist/CMakeLists.txt) of a build: $(BUILD)/stonedelver_<version>_<arch>.deb.
package: build
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(CLANG_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD)
