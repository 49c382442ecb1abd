export async function gameTests() { return true; }
