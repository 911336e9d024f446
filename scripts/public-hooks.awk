# Prints file:line of each lifecycle-hook override declared in a public section of a class. The
# hooks without arguments are matched with their empty list: a worker's Start(Job) is no hook.
function strip(s) {
    if (inraw) {
        if (match(s, /\)[A-Za-z_]*"/)) { s = substr(s, RSTART + RLENGTH); inraw = 0 } else return ""
    }
    if (inblock) {
        if (match(s, /\*\//)) { s = substr(s, RSTART + RLENGTH); inblock = 0 } else return ""
    }
    gsub(/\\\\/, "", s); gsub(/\\"/, "", s); gsub(/'[^']*'/, "''", s)
    while (match(s, /R"[A-Za-z_]*\(/)) {
        rest = substr(s, RSTART + RLENGTH)
        head = substr(s, 1, RSTART - 1)
        if (match(rest, /\)[A-Za-z_]*"/)) s = head "\"\"" substr(rest, RSTART + RLENGTH)
        else { s = head; inraw = 1 }
    }
    gsub(/"[^"]*"/, "\"\"", s)
    gsub(/\/\*([^*]|\*[^\/])*\*\//, "", s)
    if (match(s, /\/\*/)) { s = substr(s, 1, RSTART - 1); inblock = 1 }
    sub(/\/\/.*/, "", s)
    return s
}
FNR == 1 { depth = 0; pending = ""; decl = ""; inraw = 0; inblock = 0 }
{
    s = strip($0)
    t = s
    gsub(/template[ \t]*<.*>/, "", t); gsub(/enum[ \t]+(class|struct)/, "enum", t); gsub(/friend[ \t]+(class|struct)/, "friend", t)
    if (match(t, /(^|[^A-Za-z0-9_])(class|struct)[ \t]+[A-Za-z_]/)) pending = (t ~ /(^|[^A-Za-z0-9_])struct[ \t]/) ? "public" : "private"
    if (depth > 0 && kind[depth] == "class") {
        if (match(s, /^[ \t]*(public|protected|private)[ \t]*:/)) { a = s; sub(/^[ \t]*/, "", a); sub(/[ \t]*:.*/, "", a); access[depth] = a }
        if (decl == "" && access[depth] == "public" && (s ~ /^[ \t]*(virtual[ \t]+)?void[ \t]+(Awake|OnEnable|OnDisable|Start|Update|LateUpdate|FixedUpdate|OnDestroy|OnApplicationQuit)[ \t]*\([ \t]*\)/ || s ~ /^[ \t]*(virtual[ \t]+)?void[ \t]+(Inject|OnApplicationPause|OnCollisionEnter|OnTriggerEnter)[ \t]*\(/)) { decl = " "; declLine = FNR }
    }
    if (decl != "") {
        decl = decl " " s
        if (decl ~ /[;{]/) {
            h = decl; sub(/[;{].*/, "", h)
            if (h ~ /[^A-Za-z0-9_](override|final)([^A-Za-z0-9_]|$)/) print FILENAME ":" declLine ": " $0
            decl = ""
        }
    }
    n = length(s)
    for (i = 1; i <= n; i++) {
        ch = substr(s, i, 1)
        if (ch == "{") {
            depth++
            if (pending != "") { kind[depth] = "class"; access[depth] = pending; pending = "" } else kind[depth] = "other"
        } else if (ch == "}") { if (depth > 0) depth-- }
        else if (ch == ";") pending = ""
    }
}
