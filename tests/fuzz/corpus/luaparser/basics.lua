local t = {&4 &8 1, 2, x = 3, [L"w"] = 4}
for i = 1, 3 do if i == 2 then continue end t[i] = i << 2 | 1 end
while true do break end
repeat local x = 0x1F & 7 until x ~= 0
function t:m(a, ...) return self, a .. L"\x20ac", arg.n end
print(t, "a\x41\65", [[long]], -1 ^ 2, 1 >> 3)
