# Debian packages the project builds, tests and runs with. Sourced by scripts/test and
# scripts/run; installs only what is missing.
PACKAGES=(cmake make g++ clang pkg-config ccache
    libcurl4-openssl-dev nlohmann-json3-dev libssl-dev
    libpango1.0-dev libcairo2-dev libpng-dev libfontconfig-dev fonts-wqy-microhei
    fonts-droid-fallback fonts-urw-base35 fonts-dejavu-core fonts-cwtex-ming
    libsdl2-dev libx11-dev libsqlite3-dev libgumbo-dev libcpp-httplib-dev
    libicu-dev
    libgtest-dev libgmock-dev libbenchmark-dev libclang-rt-14-dev
    xvfb xdotool xclip openbox)

install_deps() {
    local missing=()
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "installing: ${missing[*]}"
        local sudo=""
        [ "$(id -u)" -ne 0 ] && sudo=sudo
        $sudo apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
    fi
    if command -v ccache >/dev/null; then
        CCACHE_FLAGS="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache"
    fi
}
